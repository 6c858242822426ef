/*
 * Writes the whole picture catalogue into a folder and, separately, verifies a folder against that
 * same catalogue. Generating stops at the first failure, while checking carries on through the
 * list and counts problems, so one run reports them all. Both join the catalogue's file names to
 * the given folder, so a new entry is covered by both without a change here.
 */
#include "picture_commands.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "picture_catalogue.h"
#include "png_file.h"

namespace Kestrel::pictures {

namespace {

// Empty when the picture has visible pixels of more than one colour.
std::string blankness(const RgbaImage& image) {
    const std::uint8_t* first = nullptr;
    bool varied = false;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const std::uint8_t* px = &image.pixels[i];
        if (px[3] == 0) continue;
        // The first visible pixel becomes the reference. All four bytes are compared with it, so
        // one colour at two opacities already counts as varied.
        if (first == nullptr) {
            first = px;
        } else if (std::memcmp(first, px, 4) != 0) {
            varied = true;
            break;
        }
    }
    // An image with no pixels at all also ends here, because the loop never sets a reference.
    if (first == nullptr) return "blank: every pixel is transparent";
    if (!varied) return "blank: one flat colour";
    return {};
}

}  // namespace

int generateCommand(const std::string& outDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        err << "pictures: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    for (const Picture& picture : pictureCatalogue()) {
        const std::string path = (std::filesystem::path(outDir) / picture.file).string();
        // A file name can hold a subfolder, such as the store/ pictures, and the PNG writer needs
        // that folder to exist. A failure here is not tested; it shows up as the failed write
        // below.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!writePngFile(path, renderPicture(picture))) {
            err << "pictures: cannot write " << path << "\n";
            return 1;
        }
        out << picture.file << ": " << picture.width << " x " << picture.height << ", "
            << std::filesystem::file_size(path, ec) << " bytes\n";
    }
    return 0;
}

int checkCommand(const std::string& dir, std::ostream& out, std::ostream& err) {
    int problems = 0;
    for (const Picture& picture : pictureCatalogue()) {
        const std::filesystem::path path = std::filesystem::path(dir) / picture.file;
        const auto report = [&](const std::string& what) {
            err << "pictures: " << path.string() << ": " << what << "\n";
            ++problems;
        };
        if (!std::filesystem::is_regular_file(path)) {
            report("missing");
            continue;
        }
        std::string reason;
        const auto image = readPngFile(path.string(), reason);
        if (!image) {
            report("not a readable PNG (" + reason + ")");
            continue;
        }
        if (image->width != picture.width || image->height != picture.height) {
            report("is " + std::to_string(image->width) + " x " + std::to_string(image->height) +
                   ", expected " + std::to_string(picture.width) + " x " +
                   std::to_string(picture.height));
            // Moving on here keeps a picture to one reported problem.
            continue;
        }
        if (const std::string blank = blankness(*image); !blank.empty()) report(blank);
    }
    if (problems > 0) return 1;
    out << "pictures: all " << pictureCatalogue().size() << " pictures in " << dir << " are fine\n";
    return 0;
}

}  // namespace Kestrel::pictures
