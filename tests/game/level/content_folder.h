#pragma once
// A throw-away assets folder with a level database and levels written from text.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace Kestrel::testing_support {

class ContentFolder {
  public:
    ContentFolder() {
        static int counter = 0;
        root_ =
            std::filesystem::temp_directory_path() /
            ("gridlock-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "levels");
    }
    ~ContentFolder() { std::filesystem::remove_all(root_); }

    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    const std::filesystem::path& root() const { return root_; }

    // The kinds used by most tests: cars of length 2 and 3, a cone, a 2-cell block and a gate.
    static std::string database(const std::string& levelsList) {
        return R"({"movableObjects":[{"name":"car2","shopIndex":0,"size":[1,2]},{"name":"car3","shopIndex":1,"size":[1,3]}],
 "obstacles":[{"name":"cone","shopIndex":0,"size":[1,1]},{"name":"block","shopIndex":1,"size":[1,2]},
              {"name":"gate","shopIndex":2,"size":[1,1],"moving":true}],
 "levels":)" + levelsList +
               "}";
    }

  private:
    std::filesystem::path root_;
};

}  // namespace Kestrel::testing_support
