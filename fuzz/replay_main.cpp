// Runs a fuzz target's entry point once on every file of the folders and
// files named on the command line, in name order. The test build links it in
// place of libFuzzer, so the seed corpora are replayed under the test build's
// sanitizers without a clang build of their own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        if (!fs::is_directory(path)) {
            inputs.push_back(path);
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// The bytes live in a block of exactly their size, as libFuzzer hands them
// over, so the sanitizers see a read past the end; an empty input still has
// a pointer.
bool replay(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot open " << path.string() << "\n";
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<fs::path> inputs = inputs_of(argc, argv);
    if (inputs.empty()) {
        std::cerr << "usage: " << argv[0] << " FOLDER|FILE...: nothing to replay\n";
        return 2;
    }
    for (const fs::path& input : inputs)
        if (!replay(input))
            return 1;
    std::cout << inputs.size() << " inputs replayed\n";
    return 0;
}
