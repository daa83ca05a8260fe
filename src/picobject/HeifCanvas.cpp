// libheif makes a grid's or an overlay's whole picture at the size its own data gives, which need
// not be the size the item's ispe says: both, the tiles a grid places, and every item's ispe (which
// libavif refuses with words of its own when it is over the limit) are read here first.
#include "picobject/HeifCanvas.h"

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "picobject/DecodeFailure.h"

namespace picobject {

using platform::ByteReader;

namespace {

// A box with its header taken off: body covers the contents alone, so nested boxes are read by
// calling NextBox on it.
struct Box {
    std::string type;
    ByteReader body{std::span<const std::uint8_t>()};
};

// The next box of `in`, or none at its end or at a box that does not fit.
bool NextBox(ByteReader& in, Box& box) {
    // A box header takes at least 8 bytes: a 32-bit size and a four-character type.
    if (in.remaining() < 8) return false;
    std::uint64_t size = in.u32be();
    char type[4];
    in.Read(type, 4);
    std::uint64_t header = 8;
    if (size == 1) {
        size = (std::uint64_t{in.u32be()} << 32) | in.u32be();
        header = 16;
    } else if (size == 0) {
        // Size 0 means the box runs to the end of its container. The 8 header bytes are already
        // read, so they are added to what remains.
        size = header + in.remaining();
    }
    // The size counts the header too. A size of 4 with a header of 8 is refused before the
    // subtraction, which would otherwise wrap to a huge number.
    if (!in.ok() || size < header || size - header > in.remaining()) return false;
    box.type.assign(type, 4);
    box.body = in.Take(size - header);
    return true;
}

// A big-endian number of a width the file chooses: bytes 1, 2 give 258. A width of 0 reads nothing
// and gives 0, as iloc needs for fields it leaves out.
std::uint64_t Number(ByteReader& in, unsigned bytes) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < bytes; ++i) value = (value << 8) | in.u8();
    return value;
}

// One stretch of an item's data, measured from the start of the file or of the idat, as the item's
// construction says.
struct Extent {
    std::uint64_t offset = 0, length = 0;
};

// Gathered from several boxes under the item's id. Each parser creates the entry if it is the
// first to name the id, so those boxes may come in any order, and fields no box sets keep their
// defaults.
struct Item {
    std::string type;
    int construction = 0;  // 0 the file, 1 the meta box's idat
    std::vector<Extent> extents;
    std::vector<std::uint32_t> tiles;  // dimg references
    std::uint64_t width = 0, height = 0;  // ispe
};

void ReadItemInfo(ByteReader in, std::map<std::uint32_t, Item>& items) {
    const int version = in.u8();
    in.Skip(3);
    // Skips the entry count, 16 bits in version 0 and 32 later; the loop goes by the boxes present
    // instead.
    in.Skip(version == 0 ? 2 : 4);
    for (Box infe; NextBox(in, infe);) {
        if (infe.type != "infe") continue;
        const int v = infe.body.u8();
        infe.body.Skip(3);
        // Entries before version 2 carry no four-character item type.
        if (v < 2) continue;
        const std::uint32_t id = v == 2 ? infe.body.u16be() : infe.body.u32be();
        // Passes the protection index, which lies between the id and the type.
        infe.body.Skip(2);
        char type[4];
        if (infe.body.Read(type, 4)) items[id].type.assign(type, 4);
    }
}

void ReadLocations(ByteReader in, std::map<std::uint32_t, Item>& items) {
    const int version = in.u8();
    in.Skip(3);
    const unsigned sizes = in.u8(), more = in.u8();
    // Each field's width in bytes sits in half a byte: 0x44 means 4-byte offsets and 4-byte
    // lengths.
    const unsigned offsetSize = sizes >> 4, lengthSize = sizes & 15, baseSize = more >> 4;
    const unsigned indexSize = version >= 1 ? more & 15 : 0;
    const std::uint32_t count = version < 2 ? in.u16be() : in.u32be();
    // Testing in.ok() ends the loop soon after the data runs out, however large a count the file
    // claims.
    for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        const std::uint32_t id = version < 2 ? in.u16be() : in.u32be();
        Item& item = items[id];
        if (version >= 1) item.construction = in.u16be() & 15;
        in.Skip(2);
        const std::uint64_t base = Number(in, baseSize);
        const unsigned extents = in.u16be();
        for (unsigned e = 0; e < extents && in.ok(); ++e) {
            // The extent's index is not used, but it has to be read to reach the offset behind it.
            Number(in, indexSize);
            const std::uint64_t offset = Number(in, offsetSize);
            // An extent's offset is relative to the item's base: base 1000 and offset 24 give
            // 1024.
            item.extents.push_back({base + offset, Number(in, lengthSize)});
        }
    }
}

void ReadReferences(ByteReader in, std::map<std::uint32_t, Item>& items) {
    const int version = in.u8();
    in.Skip(3);
    for (Box ref; NextBox(in, ref);) {
        const std::uint32_t from = version == 0 ? ref.body.u16be() : ref.body.u32be();
        const unsigned count = ref.body.u16be();
        // Only dimg references name the pictures an item is derived from. Their order is kept,
        // because CheckGrid takes the tiles row by row.
        if (ref.type != "dimg") continue;
        for (unsigned i = 0; i < count && ref.body.ok(); ++i)
            items[from].tiles.push_back(version == 0 ? ref.body.u16be() : ref.body.u32be());
    }
}

void ReadProperties(ByteReader in, std::map<std::uint32_t, Item>& items) {
    // Properties are numbered from 1 across all children of ipco, so the others need a placeholder
    // to keep the count. With a decoder configuration first and a 512 x 512 ispe second, an ipma
    // index of 2 finds 512 x 512. An ipma is resolved against the sizes read before it.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sizes;  // by property index - 1; 0 x 0 for others
    for (Box box; NextBox(in, box);) {
        if (box.type == "ipco") {
            for (Box property; NextBox(box.body, property);) {
                if (property.type == "ispe") {
                    property.body.Skip(4);
                    const std::uint64_t width = property.body.u32be();
                    sizes.emplace_back(width, property.body.u32be());
                } else {
                    sizes.emplace_back(0, 0);
                }
            }
        } else if (box.type == "ipma") {
            const int version = box.body.u8();
            box.body.Skip(2);
            // The lowest flag bit selects 16-bit associations in place of 8-bit ones.
            const bool wide = box.body.u8() & 1;
            const std::uint32_t count = box.body.u32be();
            for (std::uint32_t i = 0; i < count && box.body.ok(); ++i) {
                const std::uint32_t id = version < 1 ? box.body.u16be() : box.body.u32be();
                const unsigned associations = box.body.u8();
                for (unsigned a = 0; a < associations && box.body.ok(); ++a) {
                    // The top bit marks a property as essential and is masked off: 0x82 is
                    // property 2.
                    const unsigned index = wide ? box.body.u16be() & 0x7FFF : box.body.u8() & 0x7F;
                    // Index 0 stands for no property, and a width of 0 is the placeholder of one
                    // that is not an ispe.
                    if (index == 0 || index > sizes.size() || sizes[index - 1].first == 0) continue;
                    items[id].width = sizes[index - 1].first;
                    items[id].height = sizes[index - 1].second;
                }
            }
        }
    }
}

// The first bytes of an item's data (a grid's or an overlay's few numbers).
ByteReader ItemData(const ByteReader& file, const ByteReader& idat, const Item& item) {
    // An item without a location gives an empty reader; the checks then find their numbers
    // unreadable and raise no error.
    if (item.extents.empty()) return file.Sub(0, 0);
    const Extent& first = item.extents.front();
    const ByteReader& from = item.construction == 1 ? idat : file;
    // Length 0 means all the rest of the source. Taking the smaller of size and offset makes that
    // 0, not a wrapped number, for an offset past the end.
    const std::uint64_t length = first.length == 0 ? from.size() - std::min(from.size(), first.offset) : first.length;
    // 64 bytes are ample: the checks read at most 12 for a grid and 18 for an overlay.
    return from.Sub(first.offset, std::min<std::uint64_t>(length, 64));
}

// Tests two sizes, the output the grid declares and the sum of its tiles, since either can be over
// the limit while the other is not.
ImageError CheckGrid(ByteReader data, const Item& grid, const std::map<std::uint32_t, Item>& items, Format format) {
    data.Skip(1);
    const bool wide = data.u8() & 1;
    // Both counts are stored less one: bytes 1 and 2 mean 2 rows of 3 columns.
    const unsigned rows = data.u8() + 1u, columns = data.u8() + 1u;
    const std::uint64_t width = Number(data, wide ? 4 : 2), height = Number(data, wide ? 4 : 2);
    if (!data.ok()) return {};
    if (ImageError limit = CheckLimit(format, width, height); !limit.ok()) return limit;
    // The tiles go side by side in rows, as libheif places them, each decoded whole.
    std::uint64_t across = 0, down = 0;
    // Six tiles of 512 x 512 in 2 rows of 3 add up to 1536 x 1024, whatever smaller output the
    // grid declares.
    for (unsigned row = 0; row < rows; ++row) {
        std::uint64_t rowWidth = 0, rowHeight = 0;
        for (unsigned column = 0; column < columns; ++column) {
            const std::size_t index = static_cast<std::size_t>(row) * columns + column;
            // With fewer references than places in the grid the sum cannot be finished, so no
            // error is raised here.
            if (index >= grid.tiles.size()) return {};
            const auto tile = items.find(grid.tiles[index]);
            if (tile == items.end()) return {};
            rowWidth += tile->second.width;
            rowHeight = tile->second.height;
        }
        across = std::max(across, rowWidth);
        down += rowHeight;
    }
    if (ImageError limit = CheckLimit(format, across, down); !limit.ok()) {
        limit.detail = "a grid of " + std::to_string(rows) + " x " + std::to_string(columns) +
                       " tiles: " + OversizeReason(limit.size);
        return limit;
    }
    return {};
}

ImageError CheckOverlay(ByteReader data, Format format) {
    data.Skip(1);
    const bool wide = data.u8() & 1;
    // Passes the background colour, four 16-bit channels, to reach the canvas size.
    data.Skip(8);
    const std::uint64_t width = Number(data, wide ? 4 : 2), height = Number(data, wide ? 4 : 2);
    return data.ok() ? CheckLimit(format, width, height) : ImageError{};
}

// The meta box's items, and its idat (empty when none); nothing without a meta box.
void ReadItems(ByteReader in, std::map<std::uint32_t, Item>& items, ByteReader& idat) {
    Box meta;
    while (NextBox(in, meta) && meta.type != "meta") {
    }
    // The loop also ends when no box is left, so the type has to be tested again.
    if (meta.type != "meta") return;
    // meta is a full box: 4 bytes of version and flags precede its children.
    meta.body.Skip(4);
    for (Box box; NextBox(meta.body, box);) {
        if (box.type == "iinf") ReadItemInfo(box.body, items);
        else if (box.type == "iloc") ReadLocations(box.body, items);
        else if (box.type == "iref") ReadReferences(box.body, items);
        else if (box.type == "iprp") ReadProperties(box.body, items);
        else if (box.type == "idat") idat = box.body;
    }
}

}  // namespace

bool HeifFileEndsEarly(ByteReader in) {
    ByteReader boxes = in.From(0);
    for (Box box; NextBox(boxes, box);) {
    }
    // Leftover bytes too few for a header also count as an unfinished box.
    if (!boxes.ok() || boxes.remaining() != 0) return true;
    std::map<std::uint32_t, Item> items;
    ByteReader idat = in.Sub(0, 0);
    ReadItems(in.From(0), items, idat);
    // Extents in the idat are not measured against the file. Subtracting the offset from the size,
    // once the offset is known to fit, avoids the overflow that offset plus length could have.
    for (const auto& [id, item] : items)
        for (const Extent& extent : item.extents)
            if (item.construction == 0 && (extent.offset > in.size() || extent.length > in.size() - extent.offset))
                return true;
    return false;
}

ImageError CheckHeifCanvases(ByteReader in, Format format) {
    // Item offsets count from the start of the file, so this reader is kept apart from the one
    // ReadItems moves along.
    const ByteReader file = in.From(0);
    std::map<std::uint32_t, Item> items;
    ByteReader idat = file.Sub(0, 0);
    ReadItems(in, items, idat);
    for (const auto& [id, item] : items) {
        // Each item is tested, tiles and other pictures included, not just the primary one; the
        // first error ends the check.
        ImageError error = CheckLimit(format, item.width, item.height);
        if (!error.ok()) return error;
        if (item.type == "grid") error = CheckGrid(ItemData(file, idat, item), item, items, format);
        else if (item.type == "iovl") error = CheckOverlay(ItemData(file, idat, item), format);
        if (!error.ok()) return error;
    }
    return {};
}

}  // namespace picobject
