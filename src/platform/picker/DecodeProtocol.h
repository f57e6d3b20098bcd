#pragma once
// What the game and its photo decoder say to each other. The decoder runs with
//   fd 0: the sample plan from the game   (u32 columns, rows, points; then the columns, the
//         rows and the points' x, y, each an i32)
//   fd 1: the picture's upright size      (u32 MAGIC, width, height), sent once it decoded
//   fd 3: the result, a file of the game's (u32 preview width, height; the preview's RGBA
//         words; the grid; the points)
// and exits with 0 once the result is whole.
#include <cstdint>

namespace pf::picker::protocol {

constexpr std::uint32_t MAGIC = 0x44505244;  // "DRPD"
constexpr int RESULT_FD = 3;
// Limits the decoder sets on itself before it reads a byte of the picture.
constexpr unsigned long long MEMORY_BYTES = 1280ull << 20;
// A sanitizer maps terabytes of address space for itself before main (its shadow memory, nearly
// none of it ever touched): under one the limit is set that far above what the decoder holds at
// start, the same budget plus room for AddressSanitizer's quarantine of freed blocks (256 MB).
#if defined(DROVETTA_SANITIZE_ADDRESS)
constexpr bool SANITIZED = true;
constexpr unsigned long long SANITIZER_BYTES = 256ull << 20;
#elif defined(DROVETTA_SANITIZE_THREAD)
constexpr bool SANITIZED = true;
constexpr unsigned long long SANITIZER_BYTES = 0;
#else
constexpr bool SANITIZED = false;
constexpr unsigned long long SANITIZER_BYTES = 0;
#endif
constexpr unsigned CPU_SECONDS = 5;
constexpr unsigned WALL_SECONDS = 6;  // the game gives up after DEADLINE_MS already
constexpr unsigned long long OUTPUT_BYTES = 64ull << 20;
constexpr int MAX_POINTS = 64;
// How long the game lets a decode run.
constexpr double DEADLINE_MS = 5000;
// The executable, next to the program that starts it.
constexpr const char* EXECUTABLE = "photo-decoder";

}  // namespace pf::picker::protocol
