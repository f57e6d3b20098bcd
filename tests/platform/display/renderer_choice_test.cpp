// Which renderer a window draws with, by the name OpenGL gives its renderer at start-up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/app/App.h"

TEST(RendererChoice, SoftwareRasterisersAreLeftForSdlsSoftwareRenderer) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"LLVMPIPE (LLVM 17.0.6, 128 bits)", true},
        {"Gallium 0.4 on llvmpipe (LLVM 3.4, 256 bits)", true},
        {"softpipe", true},
        {"Gallium 0.4 on softpipe", true},
        {"swrast", true},
        {"Software Rasterizer", true},
        {"software rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        // LLVM in the name is the shader compiler of a real GPU, not llvmpipe.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        // OpenGL did not start: an OpenGL window would not either.
        {"", true},
    };
    for (const auto& [name, software] : cases) EXPECT_EQ(pf::drawWithSoftwareRenderer(name), software) << '"' << name << '"';
}
