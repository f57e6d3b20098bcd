// The save file, caught at each atomic rewrite: the store writes a temp file and renames
// it over gameSettings.xml, so the content is read just before it replaces the file.
#include "shop_support.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace shop_test {
namespace {
bool gWatching = false;
std::string gPath;
std::vector<SavedFile> gWrites;

std::string slurp(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string between(const std::string& s, const std::string& open, const std::string& close) {
    const auto a = s.find(open);
    if (a == std::string::npos) return "<none>";
    const auto b = s.find(close, a + open.size());
    return b == std::string::npos ? "<none>" : s.substr(a + open.size(), b - a - open.size());
}
}  // namespace

void watchSaveFile(const std::string& path) {
    gPath = path;
    gWrites.clear();
    gWatching = true;
}
void stopWatching() {
    gWatching = false;
    gWrites.clear();
}
std::vector<SavedFile> takeWrites() {
    auto w = std::move(gWrites);
    gWrites.clear();
    return w;
}
SavedFile parse(const std::string& xml) {
    return {between(xml, "<moneyGame>", "</moneyGame>"), between(xml, "<cars>", "</cars>")};
}
SavedFile readSaveFile(const std::string& path) { return parse(slurp(path.c_str())); }

}  // namespace shop_test

// Stands in for the C library's rename in this test program only; passes every call on.
extern "C" int rename(const char* from, const char* to) {
    if (shop_test::gWatching && from && to && shop_test::gPath == to)
        shop_test::gWrites.push_back(shop_test::parse(shop_test::slurp(from)));
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

TEST(ShopSaveWatch, SeesEachRenameOntoTheWatchedFile) {
    const std::string dir = testing::TempDir();
    const std::string target = dir + "/shop-watch.xml", tmp = dir + "/shop-watch.tmp";
    shop_test::watchSaveFile(target);
    for (const char* money : {"7", "8"}) {
        std::ofstream(tmp) << "<xml><moneyGame>" << money << "</moneyGame><cars>01</cars></xml>";
        ASSERT_EQ(std::rename(tmp.c_str(), target.c_str()), 0);
    }
    const auto w = shop_test::takeWrites();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].money, "7");
    EXPECT_EQ(w[1].money, "8");
    EXPECT_EQ(shop_test::readSaveFile(target).cars, "01");
    shop_test::stopWatching();
    std::remove(target.c_str());
}
