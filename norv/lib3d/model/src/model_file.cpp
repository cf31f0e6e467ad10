/*
 * Reads and writes the binary model format. Reader walks the bytes with a single position: count
 * checks that a block fits, and only then do floats or ints take its values through next.
 * read_model_file runs the blocks in file order and then checks what needs several of them, such
 * as indices against positions. Failures leave through fail, which throws with the model's name.
 */
#include "norv/lib3d/model/model_file.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "norv/core/gluck.h"

namespace norv::lib3d::model {
namespace {

// Indexed by the block number given to count, in file order.
const char* const block_names[] = {"Positions", "Normals", "UV0", "Diffuses", "Indices"};

class Reader {
public:
    Reader(const char* data, std::size_t size, const FilesystemString& name) : data_(data), size_(size), name_(name)
    {
    }

    // Puts the value together lowest byte first, whatever the machine's own order or alignment: 01
    // 02 00 00 is 513. It checks no bounds; count must have done so.
    std::uint32_t next()
    {
        const auto* b = reinterpret_cast<const unsigned char*>(data_ + position_);
        position_ += 4;
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }

    // The count of the next block, once it is known to fit.
    std::size_t count(int block)
    {
        // The position never passes the size, so the subtraction cannot wrap.
        if (size_ - position_ < 4)
            fail(String("the file ends before the ") + block_names[block] + " block");
        const std::size_t values = next();
        // Dividing what is left, rather than multiplying the count, keeps a huge count from
        // overflowing. With 10 bytes left, 2 values fit and a count of 3 fails.
        if (values > (size_ - position_) / 4)
            fail(String("the ") + block_names[block] + " block runs past the end of the file");
        return values;
    }

    SimpleArray<float> floats(int block)
    {
        SimpleArray<float> values(count(block));
        for (std::size_t i = 0; i < values.count(); ++i) {
            values[i] = std::bit_cast<float>(next());
            // Infinities and NaN would spread into the sphere, the culling
            // and every vertex a draw transforms.
            if (!std::isfinite(values[i]))
                fail(String("a value of the ") + block_names[block] + " block is not finite");
        }
        return values;
    }

    SimpleArray<int> ints(int block)
    {
        // Any bit pattern is taken here; the range is checked once the number of vertices is
        // known.
        SimpleArray<int> values(count(block));
        for (std::size_t i = 0; i < values.count(); ++i)
            values[i] = std::bit_cast<std::int32_t>(next());
        return values;
    }

    void end()
    {
        if (position_ != size_)
            fail("bytes follow the last block");
    }

    [[noreturn]] void fail(const String& what)
    {
        throw GluckBadResource("norv::lib3d::model::read_model_file", "Model file damaged: " + what, name_);
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    // A reference, so the name must outlive the reader.
    const FilesystemString& name_;
};

void put(std::string& bytes, std::uint32_t value)
{
    // Lowest byte first, the mirror of Reader::next.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift & 0xff));
}

template <class T>
void put_block(std::string& bytes, const SimpleArray<T>& values)
{
    put(bytes, static_cast<std::uint32_t>(values.count()));
    for (std::size_t i = 0; i < values.count(); ++i)
        put(bytes, std::bit_cast<std::uint32_t>(values[i]));
}

} // namespace

ModelFile read_model_file(const char* data, std::size_t size, const FilesystemString& name)
{
    // Made before the size check so that fail can name the file; the constructor reads nothing.
    Reader reader(data, size, name);
    if (size > max_model_file_bytes)
        reader.fail("the file is larger than 64 MB");
    ModelFile file;
    // Each call moves the position on, so the order of these calls is the file's layout.
    file.positions = reader.floats(0);
    file.normals = reader.floats(1);
    file.uv0 = reader.floats(2);
    file.diffuses = reader.floats(3);
    file.indices = reader.ints(4);
    reader.end();
    // A mesh the device would refuse, or draw from memory it does not own.
    if (file.positions.count() % 3 != 0)
        reader.fail("the Positions block does not hold whole vertices");
    // Nine position values make 3 vertices, so the indices 0 to 2 are accepted.
    const std::size_t vertices = file.positions.count() / 3;
    for (std::size_t i = 0; i < file.indices.count(); ++i) {
        if (file.indices[i] < 0 || static_cast<std::size_t>(file.indices[i]) >= vertices)
            reader.fail("an index names a vertex the file does not hold");
    }
    return file;
}

std::string write_model_file(const ModelFile& file)
{
    std::string bytes;
    // Five counts plus the values, 4 bytes each: a triangle with 9 positions, 9 normals, 6 texture
    // coordinates, no colours and 3 indices takes 4 * 32 = 128 bytes.
    bytes.reserve(4 * (5 + file.positions.count() + file.normals.count() + file.uv0.count() +
                       file.diffuses.count() + file.indices.count()));
    put_block(bytes, file.positions);
    put_block(bytes, file.normals);
    put_block(bytes, file.uv0);
    put_block(bytes, file.diffuses);
    put_block(bytes, file.indices);
    return bytes;
}

} // namespace norv::lib3d::model
