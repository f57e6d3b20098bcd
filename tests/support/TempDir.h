#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A new empty folder of the test's own in the temp directory, named prefix-XXXXXX; empty
// when none can be made.
inline std::filesystem::path newTempDir(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(name.data())) return {};
    return name;
}

}  // namespace testing_support
