// SPDX-License-Identifier: MIT
// Reads RTF documents made in memory, ordinary ones and ones made to hurt a reader (long font
// names, many distinct formats, deep groups, many formatting switches, many paragraphs or line
// breaks under a long font name, big tables), each at two sizes, N and 2N, into the whole model,
// and checks that time and peak memory grow about linearly with the input. Each measurement runs
// in a process of its own, so that its peak memory is its own.
//   read_rtf                                   every case at both sizes, in turns
//   read_rtf measure <case> <bytes>            one measurement: milliseconds, KiB added
// Goal (exit 1 when it is missed): doubling the input costs each case at most 2.5 x the time
// and at most 2.5 x the memory.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "process_status.h"
#include "text/document.h"
#include "text/rtf_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSmallBytes = std::size_t{2} << 20;  // N; the large size is 2N
constexpr int kRounds = 3;
constexpr double kLinearGoal = 2.5;
// Below this, what the reader adds is the allocator's own rounding, not a trend.
constexpr long kMemoryFloorKiB = 1024;
// A reader gone wrong fails fast with bad_alloc instead of taking the machine's memory, and a
// quadratic one is cut off instead of running for hours.
constexpr rlim_t kMemoryLimit = rlim_t{4} << 30;
constexpr int kTimeLimitSeconds = 120;

// The piece that makes the document's body; called with 0, 1, 2, ... until the body is long
// enough.
using Piece = std::function<std::string(std::size_t)>;

struct Case {
    const char* name;
    // The document of about that many bytes.
    std::function<std::string(std::size_t)> make;
};

// The room is reserved first: a string that doubles as it grows would leave a peak behind it
// that the reading might not reach.
std::string document(std::string_view head, std::size_t bytes, const Piece& piece) {
    std::string rtf;
    rtf.reserve(bytes + (std::size_t{64} << 10));
    rtf.append(head);
    for (std::size_t i = 0; rtf.size() < bytes; ++i) rtf += piece(i);
    rtf += "}";
    return rtf;
}

constexpr std::string_view kLetterHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
    "{\\f1\\fswiss Arial;}{\\f2\\fnil\\fcharset134 SimSun;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\r\n\\pard\\f0\\fs24 ";

// A font table whose first font's name is `nameBytes` long.
std::string longNameHead(std::size_t nameBytes) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss " + std::string(nameBytes, 'N') +
           ";}}\\pard ";
}

std::string number(std::size_t value) {
    return std::to_string(value);
}

std::vector<Case> cases() {
    return {
        {"ordinary letter",
         [](std::size_t bytes) {
             return document(kLetterHead, bytes, [](std::size_t) {
                 return "Dear \\b reader\\b0 , \\cf2 the quick brown fox jumps over the lazy "
                        "dog\\cf0 \\par\r\n";
             });
         }},
        {"code pages and Unicode",
         [](std::size_t bytes) {
             return document(kLetterHead, bytes, [](std::size_t) {
                 return "{\\f2 \\'d6\\'d0\\'ce\\'c4} caf\\'e9 na\\'efve \\u8364? "
                        "\\u-10179?\\u-8704? \\par\r\n";
             });
         }},
        {"UTF-8 code page",
         [](std::size_t bytes) {
             return document("{\\rtf1\\ansi\\ansicpg65001 ", bytes, [](std::size_t) {
                 return "Gr\xC3\xBC\xC3\x9F"
                        "e aus M\xC3\xBCnchen \xE4\xB8\xAD\xE6\x96\x87\\par\r\n";
             });
         }},
        // As reported: a font name of 1 MB, then 4,000 bold switches.
        {"long font name, many switches",
         [](std::size_t bytes) {
             const std::size_t switches = bytes / 256;
             const std::string piece = "\\b x\\b0 y";
             return document(longNameHead(bytes - switches * piece.size()), bytes,
                             [&piece](std::size_t) { return piece; });
         }},
        // As reported: 40,000 paragraphs in 2.3 MB under a font of a long name.
        {"paragraphs under a long font name",
         [](std::size_t bytes) {
             return document(longNameHead(bytes * 45 / 100), bytes,
                             [](std::size_t) { return "A paragraph of a letter\\par\r\n"; });
         }},
        {"many fonts of long names",
         [](std::size_t bytes) {
             constexpr std::size_t kNameBytes = 1024;
             const std::size_t fonts = bytes / 2 / kNameBytes;
             std::string head = "{\\rtf1\\ansi{\\fonttbl";
             for (std::size_t f = 0; f < fonts; ++f) {
                 head += "{\\f" + number(f) + " " + std::string(kNameBytes, 'N') + ";}";
             }
             head += "}";
             return document(head, bytes,
                             [fonts](std::size_t i) { return "\\f" + number(i % fonts) + " x"; });
         }},
        {"many distinct formats",
         [](std::size_t bytes) {
             constexpr std::size_t kFonts = 64;
             constexpr std::size_t kSizes = 3275;
             std::string head = "{\\rtf1\\ansi{\\fonttbl";
             for (std::size_t f = 0; f < kFonts; ++f) {
                 head += "{\\f" + number(f) + " Font number " + number(f) + ";}";
             }
             head += "}{\\colortbl;\\red200\\green0\\blue0;}";
             return document(head, bytes, [](std::size_t i) {
                 const std::size_t flags = i / (kSizes * kFonts);
                 return "\\f" + number(i / kSizes % kFonts) + "\\fs" + number(2 + i % kSizes) +
                        "\\b" + number(flags & 1) + "\\i" + number(flags >> 1 & 1) + "\\cf" +
                        number(flags >> 2 & 1) + " x";
             });
         }},
        {"deep groups",
         [](std::size_t bytes) {
             constexpr std::size_t kDepth = 300;  // deeper than the reader reads
             const std::string piece = std::string(kDepth, '{') + "x" + std::string(kDepth, '}') +
                                       "{\\b{\\i{\\ul{\\strike y}}}}";
             return document(kLetterHead, bytes, [&piece](std::size_t) { return piece; });
         }},
        {"formatting switches",
         [](std::size_t bytes) {
             return document(kLetterHead, bytes, [](std::size_t) {
                 return "\\b\\i\\ul\\strike\\super x\\b0\\i0\\ulnone\\strike0\\nosupersub y ";
             });
         }},
        {"line breaks in one paragraph",
         [](std::size_t bytes) {
             return document(kLetterHead, bytes, [](std::size_t) { return "line\\line "; });
         }},
        {"big colour table",
         [](std::size_t bytes) {
             std::string head = "{\\rtf1\\ansi{\\colortbl;";
             for (std::size_t c = 0; head.size() < bytes / 2; ++c) {
                 head += "\\red" + number(c % 256) + "\\green" + number(c / 256 % 256) + "\\blue7;";
             }
             head += "}";
             return document(head, bytes,
                             [](std::size_t i) { return "\\cf" + number(i % 100000) + " x"; });
         }},
        {"big font table",
         [](std::size_t bytes) {
             std::string head = "{\\rtf1\\ansi{\\fonttbl";
             for (std::size_t f = 0; head.size() < bytes / 2; ++f) {
                 head += "{\\f" + number(f) + "\\fswiss Font " + number(f) + ";}";
             }
             head += "}";
             return document(head, bytes,
                             [](std::size_t i) { return "\\f" + number(i % 100000) + " x"; });
         }},
        {"fields",
         [](std::size_t bytes) {
             return document(kLetterHead, bytes, [](std::size_t i) {
                 return "{\\field{\\*\\fldinst MACROBUTTON Macro" + number(i) +
                        " Click here to go on}{\\fldrslt }} {\\field{\\*\\fldinst HYPERLINK "
                        "\"x\"}{\\fldrslt link}}\\par\r\n";
             });
         }},
    };
}

// The peak memory is counted afresh from here.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Measurement {
    double readMs = 0;
    long addedKiB = 0;  // the peak while reading over what the input held
};

int measure(const std::string& name, std::size_t bytes) {
    const rlimit limit{kMemoryLimit, kMemoryLimit};
    setrlimit(RLIMIT_AS, &limit);
    for (const Case& c : cases()) {
        if (name != c.name) continue;
        const std::string rtf = c.make(bytes);
        const long inputKiB = kestrelle::bench::statusKiB("VmRSS:");
        resetPeak();
        const Clock::time_point start = Clock::now();
        // Freed after the clock stops: that is no part of reading.
        const kestrelle::text::Document model = kestrelle::text::readRtf(rtf);
        const double readMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%f %ld\n", readMs, kestrelle::bench::statusKiB("VmHWM:") - inputKiB);
        return 0;
    }
    std::fprintf(stderr, "read_rtf: no case %s\n", name.c_str());
    return 64;
}

bool measureOnce(const std::string& self, const Case& c, std::size_t bytes, Measurement& result) {
    const std::string command = "timeout " + number(kTimeLimitSeconds) + " '" + self +
                                "' measure '" + c.name + "' " + number(bytes);
    FILE* child = popen(command.c_str(), "r");
    Measurement measured;
    const bool read = child != nullptr &&
                      std::fscanf(child, "%lf %ld", &measured.readMs, &measured.addedKiB) == 2;
    if (child != nullptr) pclose(child);
    if (!read) {
        std::fprintf(stderr, "read_rtf: the measurement %s failed\n", command.c_str());
        return false;
    }
    result.readMs = std::min(result.readMs, measured.readMs);
    result.addedKiB = std::max(result.addedKiB, measured.addedKiB);
    return true;
}

double memoryRatio(long smallKiB, long largeKiB) {
    return static_cast<double>(std::max(largeKiB, kMemoryFloorKiB)) /
           static_cast<double>(std::max(smallKiB, kMemoryFloorKiB));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "measure") {
        return measure(argv[2], std::stoul(argv[3]));
    }
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        std::fprintf(stderr, "read_rtf: cannot find its own program file\n");
        return 64;
    }
    const std::size_t sizes[] = {kSmallBytes, 2 * kSmallBytes};
    std::printf("RTF read into the whole model, %zu and %zu MiB, best time of %d, largest peak\n",
                sizes[0] >> 20, sizes[1] >> 20, kRounds);
    std::printf("%-36s %9s %9s %6s %10s %10s %6s\n", "case", "N ms", "2N ms", "ratio", "N KiB",
                "2N KiB", "ratio");
    bool met = true;
    for (const Case& c : cases()) {
        Measurement small{1e300, 0};
        Measurement large{1e300, 0};
        bool measured = true;
        // In turns, so that what the machine does meanwhile falls on both sizes alike.
        for (int round = 0; round < kRounds && measured; ++round) {
            measured =
                measureOnce(self, c, sizes[0], small) && measureOnce(self, c, sizes[1], large);
        }
        if (!measured) {
            std::printf("%-36s failed: goal MISSED\n", c.name);
            met = false;
            continue;
        }
        const double timeRatio = large.readMs / small.readMs;
        const double memory = memoryRatio(small.addedKiB, large.addedKiB);
        const bool linear = timeRatio <= kLinearGoal && memory <= kLinearGoal;
        std::printf("%-36s %9.1f %9.1f %6.2f %10ld %10ld %6.2f %s\n", c.name, small.readMs,
                    large.readMs, timeRatio, small.addedKiB, large.addedKiB, memory,
                    linear ? "ok" : "MISSED");
        met &= linear;
    }
    std::printf(
        "Goal: 2N at most %.1f x the time and memory of N (memory under %ld KiB counts "
        "as %ld KiB): %s\n",
        kLinearGoal, kMemoryFloorKiB, kMemoryFloorKiB, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
