// Our codec against the runtime's own binary formatter, run on Mono through SaveFormatPeer.cs:
// the formatter must read our files to the same values, and the files it writes must read to
// the same values and be byte for byte what we write.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/peer/peer_values.h"
#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"
#include "framework/save/save_hash.h"
#include "framework/support/byte_edit.h"
#include "framework/support/run_process.h"
#include "framework/support/save_fixtures.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::runProcess;

// The peer compiled once per test process, in its own folder of the build tree (tests run in
// parallel processes). The assembly must be called Kestrel.Game: the files name it.
class Peer {
  public:
    static const Peer& get() {
        static const Peer peer;
        return peer;
    }

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const fs::path& dir() const { return dir_; }

    testing::ProcessResult run(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"mono", (dir_ / "Kestrel.Game.exe").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProcess(argv);
    }

    ~Peer() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

  private:
    Peer() : dir_(fs::path(PEER_SCRATCH) / std::to_string(::getpid())) {
        if (!testing::onPath("mcs")) {
            error_ =
                "mcs (the C# compiler) is not on PATH: install the Debian package mono-mcs "
                "(scripts/setup installs it)";
            return;
        }
        if (!testing::onPath("mono")) {
            error_ =
                "mono is not on PATH: install the Debian package mono-runtime (scripts/setup "
                "installs it)";
            return;
        }
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto compiled = runProcess({"mcs", "-nologo", "-warnaserror+",
                                    "-out:" + (dir_ / "Kestrel.Game.exe").string(), PEER_SOURCE});
        if (compiled.exitCode != 0) {
            error_ = "compiling SaveFormatPeer.cs failed: " + compiled.startError + compiled.out +
                     compiled.err;
        }
    }

    fs::path dir_;
    std::string error_;
};

void writeFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PeerCase {
    std::string name;
    GlobalSaveData values;
};

void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.name;
}

SavedContainerData container(const std::string& uniqueName, std::string json, bool restored) {
    return {saveNameHash(uniqueName), std::move(json), restored, {}};
}

std::vector<PeerCase> peerCases() {
    std::vector<PeerCase> cases;
    for (const testing::SaveFixture& f : testing::saveFixtures()) {
        cases.push_back({f.file.substr(0, f.file.find('.')), f.values});
    }

    // What the runtime does for an empty list and its array copy: one shared empty array.
    GlobalSaveData fresh;
    fresh.buildId = "0.9";
    fresh.saveObjects = std::vector<std::size_t>{};
    fresh.saveObjectsList = SaveObjectListData{{}, 0, 0, true};
    fresh.lastExitTime = SaveDateTime::fromParts(638396640000000000, SaveTimeKind::Local);
    cases.push_back({"fresh", fresh});

    // A full game: 200 save objects, the list grown to 256 slots, object numbers past 255.
    GlobalSaveData big;
    big.buildId = "2.4.1";
    big.levelId = 187;
    SaveObjectListData list;
    big.saveObjects = std::vector<std::size_t>{};
    for (int i = 0; i < 200; ++i) {
        big.containers.push_back(
            container("Store Product:car_" + std::to_string(i),
                      R"({"isUnlocked":)" + std::string(i % 3 ? "true" : "false") +
                          R"(,"rewardedVideoWatchedAmount":)" + std::to_string(i) + "}",
                      i % 2 == 0));
        big.saveObjects->push_back(static_cast<std::size_t>(i));
        list.items.emplace_back(static_cast<std::size_t>(i));
    }
    list.items.resize(256);
    list.size = 200;
    list.version = 200;
    big.saveObjectsList = list;
    big.gameTime = 86399.5f;
    big.lastExitTime = SaveDateTime::fromParts(638843616000000000, SaveTimeKind::Local);
    big.lastFlushTime = 1.0f / 3.0f;
    big.time = 0.02f;
    cases.push_back({"big", big});

    // A list cleared after growing: a long null run written as one 32-bit count.
    GlobalSaveData cleared;
    cleared.containers = {container("level", R"({"CurrentLevelID":9})", true),
                          container("currency:0", R"({"amount":0})", false)};
    cleared.saveObjects = std::vector<std::size_t>{0};
    SaveObjectListData slots{{1, 0}, 2, 517, false};
    slots.items.resize(1024);
    cleared.saveObjectsList = slots;
    cases.push_back({"cleared", cleared});

    // Texts held twice: by buildId and a container, and by two containers apart.
    GlobalSaveData linked;
    linked.buildId = "shared text";
    linked.containers = {container("a", "shared text", true), container("b", "{}", false),
                         container("c", "{}", true), container("d", "", false),
                         container("e", "", true)};
    linked.containers[0].jsonSameAs = kBuildIdText;
    linked.containers[2].jsonSameAs = 1;
    linked.saveObjects = std::vector<std::size_t>{0, 1, 2, 3, 4};
    linked.saveObjectsList = SaveObjectListData{{4, 3, 2, 1, 0}, 5, 5, false};
    cases.push_back({"linked", linked});
    return cases;
}

class SaveFormatPeerTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(SaveFormatPeerTest, AgreesWithTheRuntimeFormatterBothWays) {
    const Peer& peer = Peer::get();
    ASSERT_TRUE(peer.ready()) << peer.error();
    const PeerCase& c = GetParam();
    const fs::path ours = peer.dir() / (c.name + ".ours.save");
    const fs::path theirs = peer.dir() / (c.name + ".theirs.save");
    const fs::path values = peer.dir() / (c.name + ".values");

    SaveEncodeResult encoded = encodeGlobalSave(c.values);
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    writeFile(ours, encoded.bytes.data(), encoded.bytes.size());

    // The formatter reads our file.
    auto read = peer.run({"read", ours.string()});
    ASSERT_EQ(read.exitCode, 0) << read.startError << read.err;
    testing::PeerValues seen = testing::parsePeerValues(read.out);
    ASSERT_TRUE(seen.data) << seen.error << "\n" << read.out;
    EXPECT_EQ(*seen.data, c.values) << "as the formatter read our file:\n" << read.out;

    // We read the formatter's file, and it is ours byte for byte.
    const std::string lines = testing::formatPeerValues(c.values);
    writeFile(values, lines.data(), lines.size());
    auto written = peer.run({"write", values.string(), theirs.string()});
    ASSERT_EQ(written.exitCode, 0) << written.startError << written.err;
    const Bytes theirBytes = readFile(theirs);
    SaveDecodeResult decoded = decodeGlobalSave(theirBytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(*decoded.data, c.values) << "as we read the formatter's file";
    EXPECT_TRUE(theirBytes == encoded.bytes)
        << testing::describeDifference(encoded.bytes, theirBytes);
}

std::string caseName(const ::testing::TestParamInfo<PeerCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFormatPeerTest, ::testing::ValuesIn(peerCases()), caseName);

}  // namespace
}  // namespace Kestrel
