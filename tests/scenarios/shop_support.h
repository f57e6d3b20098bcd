#pragma once
// Shared by the shop scenarios: every rewrite of the save file as it lands on disk.
#include <string>
#include <vector>

namespace shop_test {

struct SavedFile {
    std::string money, cars;
};

// Starts recording each content renamed onto <dataDir>/gameSettings.xml.
void watchSaveFile(const std::string& path);
void stopWatching();
// What landed since the last call, in order.
std::vector<SavedFile> takeWrites();
// Reads the file now on disk.
SavedFile readSaveFile(const std::string& path);
SavedFile parse(const std::string& xml);

}  // namespace shop_test
