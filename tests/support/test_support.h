// Helpers shared by the test programs.
#pragma once

#include <string>

namespace gx_test {

// Makes a fresh empty directory and makes it the working directory for the
// object's lifetime; the previous working directory comes back afterwards.
class scoped_work_dir {
public:
    scoped_work_dir();
    ~scoped_work_dir();
    scoped_work_dir(const scoped_work_dir&) = delete;
    scoped_work_dir& operator=(const scoped_work_dir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Whole contents of a file ("" when it does not exist).
std::string read_file(const std::string& path);

// Writes (replaces) a file with the given bytes.
void write_file(const std::string& path, const std::string& contents);

// The source tree and the build tree of this build.
std::string source_dir();
std::string binary_dir();

}  // namespace gx_test
