// Feeds arbitrary bytes to unprotect as a protected file: it must end in one of its three
// outcomes every time, writing only inside its own temporary folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/file_work.h"

namespace {

namespace fs = std::filesystem;

class IgnoredProgress final : public kestrelle::engine::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

// One private folder for the whole run, emptied after each input and removed at exit.
class Workspace {
public:
    Workspace() {
        std::string pattern = fs::temp_directory_path() / "kestrelle-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ::abort();
        root_ = pattern;
    }
    ~Workspace() { fs::remove_all(root_); }
    fs::path root() const { return root_; }
    void empty() const {
        for (const auto& entry : fs::directory_iterator(root_)) fs::remove_all(entry.path());
    }

private:
    fs::path root_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspace workspace;
    const std::string input = workspace.root() / "input.kst";
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    IgnoredProgress progress;
    const auto result = kestrelle::engine::unprotectFile(input, "Fuzz pw", progress);
    // Whole or nothing: a text file beside the input only on completion, and nothing else.
    const auto written = std::distance(fs::directory_iterator(workspace.root()), {});
    using kestrelle::engine::Outcome;
    switch (result.outcome) {
        case Outcome::Completed:
            if (written != 2 || !fs::is_regular_file(workspace.root() / "input.txt")) ::abort();
            break;
        case Outcome::WrongPassword:
        case Outcome::Failed:
            if (written != 1) ::abort();
            break;
    }
    workspace.empty();
    return 0;
}
