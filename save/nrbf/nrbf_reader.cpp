// nrbf_reader.cpp -- the strict reader of the save file.
//
// Two passes. The parser walks the stream and keeps only what the save can hold: a library,
// class records with member types, strings, single-dimension arrays, references, nulls; every
// count and length is checked against the bytes left, so memory stays proportional to the
// input. The binder then walks from the root through the save's schema, resolving each
// reference once (a second use or a cycle is refused; only strings and the dictionaries'
// comparer may be shared) and builds the records.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "save/nrbf/nrbf_schema.h"
#include "save/nrbf/save_codec.h"

namespace Ombrel::Model::SaveFile {

namespace {

using namespace Nrbf;

// Turns the bytes of a save into a PersistentData, or into an error text that names the byte where
// reading stopped. DecodeSave runs a Parser, which fills flat tables of classes, objects, values
// and ids, and then a Binder, which walks those tables from the root object. Names and strings in
// the tables are views into the input, and value spans point into the Parser's pool, so both must
// outlive the Binder; text is copied when it enters the records. A broken rule throws Refused from
// either class, and DecodeSave catches it, while smaller losses become warnings.
constexpr int kMaxDepth = 8;

// Carries a refusal from any depth of the parse or the binding up to DecodeSave. It owns its text,
// because the parser and its tables are gone by the time the message is read.
struct Refused {
    std::string message;
};

std::string At(std::size_t offset) {
    return " (at byte " + std::to_string(offset) + ")";
}

// Decodes each character to its code point and rejects what strict UTF-8 forbids: cut-off
// sequences, stray continuation bytes, overlong forms, surrogates and values above 0x10FFFF. An
// empty string is valid. For C3 A9, the lead gives 3, the second byte gives 0x29, and (3 << 6) |
// 0x29 is 0xE9, which passes.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        // Names are almost all ASCII: skip eight such bytes at a time.
        if (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            // The mask picks the top bit of each of the eight bytes, so zero means all are ASCII,
            // whatever the byte order of the machine. Otherwise the code below decodes one
            // character and the loop tries a whole word again.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte without a lead (80 to BF) and by the leads F8 to FF.
            return false;
        }
        // The sequence needs extra + 1 bytes, and this must hold before the loop below reads s[i +
        // k]. With E2 82 at the end, two bytes are left and extra is 2, so the string is refused.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // An overlong form spells a small code point with too many bytes. C0 80 decodes to 0 with
        // one extra byte, and 0 < 0x80 refuses it; without this, one name could have several
        // spellings.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) ||
            (extra == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Object ids to indices: a flat table for the small positive ids writers hand out, a map for
// any others. The table never outgrows the input (ids above its size go to the map).
class IdTable {
public:
    explicit IdTable(std::size_t denseLimit) : _limit(denseLimit) {}

    // Returns false when the id already has an entry, and the first index then stays. Zero,
    // negative ids and ids above the limit go to the map.
    bool Add(std::int32_t id, std::uint32_t index) {
        if (id > 0 && static_cast<std::size_t>(id) <= _limit) {
            auto slot = static_cast<std::size_t>(id);
            // Grows at least twofold so that rising ids do not resize each time, but not beyond
            // _limit + 1 slots. With a limit of 1000, id 1 makes 256 slots, id 300 makes 512, and
            // id 900 would ask for 1024 but gets 1001. The cap still covers the slot, because the
            // id was checked against the limit.
            if (slot >= _dense.size())
                _dense.resize(
                    std::min(std::max({slot + 1, 2 * _dense.size(), kFirstSize}), _limit + 1),
                    kNone);
            if (_dense[slot] != kNone)
                return false;
            _dense[slot] = index;
            return true;
        }
        return _sparse.emplace(id, index).second;
    }
    std::optional<std::uint32_t> Find(std::int32_t id) const {
        // Tests the table's present size, not the limit: an id within the limit but past the end
        // was not added, and the map lookup below then finds nothing.
        if (id > 0 && static_cast<std::size_t>(id) < _dense.size()) {
            if (_dense[static_cast<std::size_t>(id)] == kNone)
                return std::nullopt;
            return _dense[static_cast<std::size_t>(id)];
        }
        auto found = _sparse.find(id);
        if (found == _sparse.end())
            return std::nullopt;
        return found->second;
    }

private:
    // Marks a slot without an entry, so it cannot double as a stored index.
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::size_t kFirstSize = 256;
    std::size_t _limit;
    std::vector<std::uint32_t> _dense;
    std::unordered_map<std::int32_t, std::uint32_t> _sparse;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Parsed stream

struct MemberInfo {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    // Filled for Primitive members alone. className is filled for SystemClass and Class members
    // and libraryId for Class members; elsewhere they keep their defaults and must not be used for
    // a lookup.
    PrimitiveType primitive = PrimitiveType::None;
    std::string_view className;
    std::int32_t libraryId = 0;
};

struct ClassInfo {
    std::string_view name;
    // A system class carries no library id in the stream, so libraryId stays 0 and says nothing.
    // Test this flag before looking the library up.
    bool system = false;
    std::int32_t libraryId = 0;
    std::span<const MemberInfo> members;  // in Parser's member pool, once the parse ends
    std::size_t offset = 0;
    // The pool may move while it grows, so the parser works with positions and Run turns them into
    // spans at the end.
    std::uint32_t first = 0;  // where the members start in the pool
    std::uint32_t count = 0;
};

struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object, Reference };
    // The raw little-endian bytes, widened with zeros and not sign-extended. An Int32 of -1 is
    // stored as 0x00000000FFFFFFFF, and the reader casts through uint32 to get -1 back.
    std::uint64_t bits = 0;    // primitives
    std::int32_t id = 0;       // references, until resolved
    std::uint32_t index = 0;   // objects (after resolution, references too)
    std::uint32_t offset = 0;  // inputs are far below 4 GiB
    // A resolved reference keeps the kind Reference. Binding code therefore tests for Null and
    // otherwise uses index, whether the object was written in place or referred to.
    Kind kind = Kind::Null;
};

struct Object {
    enum class Kind : std::uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    std::int32_t id = 0;
    std::uint32_t classIndex = 0;   // Class
    std::string_view text;          // String
    std::string_view elementClass;  // Array of SystemClass elements
    // The span is writable because ResolveReferences fills in the index of each reference through
    // it.
    std::span<Value> values;        // Class members / array elements (in Parser::values)
    std::size_t offset = 0;
    std::uint32_t first = 0;  // where `values` starts in the pool, until the parse ends
    std::uint32_t count = 0;
};

class Parser {
public:
    // The input size is the dense limit of both id tables, so a huge id in a tiny file cannot make
    // them allocate much. The bytes are not copied.
    explicit Parser(std::span<const std::uint8_t> bytes)
        : byId(bytes.size()), _data(bytes), _metadataById(bytes.size()) {}

    std::vector<ClassInfo> classes;
    // In the order in which the records start, so a parent stands before the objects nested in it.
    // The position here is the index that byId, Value::index and the Binder's state table use.
    std::vector<Object> objects;
    IdTable byId;
    std::unordered_map<std::int32_t, std::string_view> libraries;
    std::int32_t rootId = 0;
    std::vector<std::string> warnings;

    // Reads the header and then top-level records until the end record. A stream that stops
    // without one fails in Byte, since the loop has no other way out. The tables are ready for the
    // Binder when this returns.
    void Run() {
        // About what a save holds per byte, so the tables rarely grow.
        objects.reserve(_data.size() / 32 + 8);
        classes.reserve(32);
        _memberPool.reserve(128);
        _scratch.reserve(128);
        _pool.reserve(_data.size() / 8 + 8);
        std::size_t start = _pos;
        if (Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail("not a save file: the serialization header is missing", start);
        }
        // Four 32-bit numbers follow the type byte in fixed order, so the header takes 17 bytes
        // and the unused one still has to be read.
        rootId = I32();
        I32();  // header id: unused by the format
        std::int32_t major = I32();
        std::int32_t minor = I32();
        if (major != kMajorVersion || minor < 0) {
            Fail(
                "unsupported stream version " + std::to_string(major) + "." + std::to_string(minor),
                start);
        }
        for (;;) {
            std::size_t at = _pos;
            auto type = static_cast<RecordType>(Byte());
            switch (type) {
                case RecordType::MessageEnd:
                    // The runtime stops reading here too; whatever follows is not the save's.
                    if (_pos != _data.size())
                        warnings.push_back(std::to_string(_data.size() - _pos) +
                                           " bytes after the end record ignored" + At(_pos));
                    // The pools have stopped growing here, so pointers into them stay valid from
                    // now on. Spans taken earlier could dangle after a reallocation.
                    for (auto& o : objects)
                        o.values = std::span(_pool.data() + o.first, o.count);
                    for (auto& c : classes)
                        c.members = std::span(_memberPool.data() + c.first, c.count);
                    return;
                case RecordType::BinaryLibrary:
                    Library(at);
                    break;
                case RecordType::ClassWithId:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::SystemClassWithMembersAndTypes:
                    ClassRecord(type, at, 0);
                    break;
                case RecordType::BinaryObjectString:
                    StringRecord(at);
                    break;
                case RecordType::BinaryArray:
                    ArrayRecord(at, 0);
                    break;
                // Nulls and references land here too: they are accepted as values inside an
                // object, but not as records on their own.
                default:
                    Fail("record type " + std::to_string(static_cast<int>(type)) +
                             " is not allowed in a save file",
                         at);
            }
        }
    }

    std::size_t InputSize() const { return _data.size(); }

    // Static, so the Binder reports its refusals the same way, with the offsets that the parser
    // stored.
    [[noreturn]] static void Fail(const std::string& what, std::size_t offset) {
        throw Refused{what + At(offset)};
    }

private:
    std::size_t Left() const { return _data.size() - _pos; }
    // Compares with the bytes left and does not add n to _pos, so a large n cannot wrap around. As
    // _pos moves forward after such a check, Left does not go below zero.
    void Need(std::size_t n, const char* what) {
        if (Left() < n)
            Fail(std::string("file ends inside ") + what, _pos);
    }
    std::uint8_t Byte() {
        Need(1, "a record");
        return _data[_pos++];
    }
    std::uint32_t U32() {
        Need(4, "a record");
        std::uint32_t v = 0;
        // Built byte by byte, lowest first, so the result does not depend on the machine's byte
        // order or on alignment. 2A 01 00 00 gives 0x12A, or 298.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(_data[_pos + i]) << (8 * i);
        _pos += 4;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64() {
        Need(8, "a record");
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(_data[_pos + i]) << (8 * i);
        _pos += 8;
        return v;
    }
    // A string length of 7 bits per byte, at most 5 bytes.
    std::uint64_t LongLength(const char* what, std::size_t at) {
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            // A sixth byte is refused before it is read, so at most 35 bits are gathered and the
            // shift stays inside the 64-bit value.
            if (i == 5)
                Fail(std::string("malformed length of ") + what, at);
            std::uint8_t b = Byte();
            // The low seven bits are data, lowest group first, and the top bit says that another
            // byte follows. E5 8E 26 gives 101 + (14 << 7) + (38 << 14) = 624485.
            length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0)
                return length;
        }
    }
    // A length-prefixed UTF-8 string.
    std::string_view Lps(const char* what) {
        std::size_t at = _pos;
        std::uint64_t length = 0;
        // With nothing left, the longer path runs and its Byte call reports that the file ends.
        if (Left() > 0 && _data[_pos] < 0x80) {  // the usual one-byte length
            length = _data[_pos++];
        } else {
            length = LongLength(what, at);
        }
        // Five length bytes can hold more than a 32-bit length, so the value is capped and then
        // compared with the bytes left, before the view is made. A length equal to the bytes left
        // still passes.
        if (length > 0x7FFFFFFF || length > Left()) {
            Fail(std::string("length ") + std::to_string(length) + " of " + what +
                     " runs past the end of the file",
                 at);
        }
        std::string_view s(reinterpret_cast<const char*>(_data.data() + _pos),
                           static_cast<std::size_t>(length));
        _pos += static_cast<std::size_t>(length);
        if (!ValidUtf8(s))
            Fail(std::string(what) + " is not valid UTF-8", at);
        // A view into the input, not a copy: names and strings cost no memory until the Binder
        // copies them.
        return s;
    }
    // A count that must fit in the rest of the file at `minBytesEach` bytes per item.
    std::size_t Count(const char* what, std::size_t minBytesEach) {
        std::size_t at = _pos;
        std::int32_t n = I32();
        if (n < 0)
            Fail(std::string("negative ") + what + " " + std::to_string(n), at);
        // The product is formed in 64 bits, as a count of 0x7FFFFFFF at two bytes each would
        // overflow 32-bit arithmetic. Callers size vectors or loops by the result, so the check
        // has to come before they do.
        if (static_cast<std::uint64_t>(n) * minBytesEach > Left()) {
            Fail(std::string(what) + " " + std::to_string(n) +
                     " is larger than the rest of the file",
                 at);
        }
        return static_cast<std::size_t>(n);
    }

    // Enters the object pushed last, so call it straight after push_back. Classes and arrays are
    // registered before their contents are read, so a nested record that reuses its parent's id is
    // refused as well. Negative ids are accepted.
    void Register(std::int32_t id, std::size_t at) {
        if (id == 0)
            Fail("object id 0", at);
        if (!byId.Add(id, static_cast<std::uint32_t>(objects.size() - 1))) {
            Fail("object id " + std::to_string(id) + " is used twice", at);
        }
    }

    void Library(std::size_t at) {
        std::int32_t id = I32();
        std::string_view name = Lps("a library name");
        if (!libraries.emplace(id, name).second)
            Fail("library id " + std::to_string(id) + " is declared twice", at);
    }

    // Leaves the new object last in objects, which ValueRecord relies on when it takes size() - 1
    // as the index.
    void StringRecord(std::size_t at) {
        Object o;
        o.kind = Object::Kind::String;
        o.id = I32();
        o.text = Lps("a string");
        o.offset = at;
        objects.push_back(std::move(o));
        Register(objects.back().id, at);
    }

    // Reads the class header, or finds an earlier one, then one value per member, and returns the
    // object's index. Reading a member can add objects and move the vector, so the new object is
    // reached by index and not by a kept reference. The depth is that of this record; its values
    // are read one level deeper.
    std::uint32_t ClassRecord(RecordType type, std::size_t at, int depth) {
        Object o;
        o.offset = at;
        o.id = I32();
        if (type == RecordType::ClassWithId) {
            std::int32_t metadataId = I32();
            // Holds records that brought their own member list. The id of a ClassWithId record is
            // not entered, so a later record cannot use it as its metadata id.
            std::optional<std::uint32_t> meta = _metadataById.Find(metadataId);
            if (!meta) {
                Fail("class record refers to unknown metadata id " + std::to_string(metadataId),
                     at);
            }
            o.classIndex = *meta;
        } else {
            ClassInfo info;
            info.offset = at;
            info.system = type == RecordType::SystemClassWithMembersAndTypes;
            info.name = Lps("a class name");
            // A member takes at least two bytes: the length byte of its name and its type byte.
            std::size_t count = Count("member count", 2);
            // Nothing else reads the pool until this header is done, so the span stays valid.
            const std::size_t first = _memberPool.size();
            _memberPool.resize(first + count);
            std::span<MemberInfo> members(_memberPool.data() + first, count);
            info.first = static_cast<std::uint32_t>(first);
            info.count = static_cast<std::uint32_t>(count);
            // The stream stores the header column by column: all names, then all type bytes, then
            // the extra details of the types that have any. Hence three loops over the same
            // members, whose order must not change.
            for (auto& m : members)
                m.name = Lps("a member name");
            for (auto& m : members) {
                std::size_t typeAt = _pos;
                m.type = static_cast<BinaryType>(Byte());
                switch (m.type) {
                    case BinaryType::Primitive:
                    case BinaryType::String:
                    case BinaryType::SystemClass:
                    case BinaryType::Class:
                        break;
                    // Object and array members are refused here, so the loops below meet four
                    // kinds only.
                    default:
                        Fail("member '" + std::string(m.name) + "' of " + std::string(info.name) +
                                 " has type kind " + std::to_string(static_cast<int>(m.type)) +
                                 ", which a save never holds",
                             typeAt);
                }
            }
            for (auto& m : members) {
                std::size_t infoAt = _pos;
                if (m.type == BinaryType::Primitive) {
                    m.primitive = static_cast<PrimitiveType>(Byte());
                    // Size 0 stands for the kinds a save cannot hold. Letting one through would
                    // read no bytes for the member and put every later read out of step.
                    if (PrimitiveSize(m.primitive) == 0) {
                        Fail("member '" + std::string(m.name) + "' of " + std::string(info.name) +
                                 " has primitive type " +
                                 std::to_string(static_cast<int>(m.primitive)) +
                                 ", which a save never holds",
                             infoAt);
                    }
                } else if (m.type == BinaryType::SystemClass) {
                    m.className = Lps("a member class name");
                } else if (m.type == BinaryType::Class) {
                    m.className = Lps("a member class name");
                    m.libraryId = I32();
                    // A library must be declared earlier in the stream than the class that names
                    // it. The Binder looks libraries up with at() and counts on this check.
                    if (!libraries.contains(m.libraryId)) {
                        Fail("member '" + std::string(m.name) + "' names undeclared library " +
                                 std::to_string(m.libraryId),
                             infoAt);
                    }
                }
            }
            if (!info.system) {
                std::size_t libAt = _pos;
                info.libraryId = I32();
                if (!libraries.contains(info.libraryId)) {
                    Fail("class " + std::string(info.name) + " names undeclared library " +
                             std::to_string(info.libraryId),
                         libAt);
                }
            }
            classes.push_back(std::move(info));
            o.classIndex = static_cast<std::uint32_t>(classes.size() - 1);
            // The header's id is checked in its own table here and in the object table by Register
            // below, since one id names both the object and its layout.
            if (!_metadataById.Add(o.id, o.classIndex)) {
                Fail("object id " + std::to_string(o.id) + " is used twice", at);
            }
        }
        objects.push_back(std::move(o));
        std::uint32_t index = static_cast<std::uint32_t>(objects.size() - 1);
        Register(objects[index].id, at);

        // Members: primitives raw, everything else as a record of its own.
        // Every value takes at least one byte, so a repeated class cannot inflate memory.
        // Copies: reading nested records may grow the class table.
        const std::size_t memberCount = classes[objects[index].classIndex].count;
        const std::size_t firstMember = classes[objects[index].classIndex].first;
        if (memberCount > Left())
            Fail("class record has more members than bytes left", at);
        // _scratch works as a stack. An outer object with three members starts at base 0 and makes
        // the size 3; a nested one with two members gets base 3 and size 5, and Pool then moves
        // its two values out and cuts back to 3. The outer values at 0 to 2 are untouched, and
        // they reach the pool after the nested ones.
        const std::size_t base = _scratch.size();
        _scratch.resize(base + memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            // Copied, because a nested class record can grow the member pool and move its entries.
            const MemberInfo m = _memberPool[firstMember + i];
            Value v;
            v.offset = static_cast<std::uint32_t>(_pos);
            if (m.type == BinaryType::Primitive) {
                v.kind = Value::Kind::Primitive;
                const std::size_t size = PrimitiveSize(m.primitive);
                Need(size, "a record");
                for (std::size_t b = 0; b < size; ++b)
                    v.bits |= static_cast<std::uint64_t>(_data[_pos + b]) << (8 * b);
                _pos += size;
            } else {
                // Replaces the whole value, offset included, so errors point at the record itself
                // even when a library record stood before it.
                v = ValueRecord(depth + 1);
            }
            _scratch[base + i] = v;  // nested records may have moved the scratch stack
        }
        Pool(objects[index], base);
        return index;
    }

    // Takes one shape of array: a single dimension whose elements are declared as a system class,
    // as the pairs of a dictionary are. The element class is kept by name and checked by the
    // Binder. The lower bound that other array kinds carry is not read, so such kinds have to be
    // refused before the rank.
    std::uint32_t ArrayRecord(std::size_t at, int depth) {
        Object o;
        o.kind = Object::Kind::Array;
        o.offset = at;
        o.id = I32();
        std::uint8_t arrayType = Byte();
        if (arrayType != static_cast<std::uint8_t>(BinaryArrayType::Single)) {
            Fail("array kind " + std::to_string(arrayType) + " is not allowed in a save file", at);
        }
        std::int32_t rank = I32();
        if (rank != 1)
            Fail("array rank " + std::to_string(rank) + " is not allowed in a save file", at);
        // An element takes at least one byte. The run-length null records are not accepted as
        // values, so one record stands for one element.
        std::size_t length = Count("array length", 1);
        std::size_t typeAt = _pos;
        if (Byte() != static_cast<std::uint8_t>(BinaryType::SystemClass)) {
            Fail("array element type is not allowed in a save file", typeAt);
        }
        o.elementClass = Lps("an array element class name");
        objects.push_back(std::move(o));
        std::uint32_t index = static_cast<std::uint32_t>(objects.size() - 1);
        Register(objects[index].id, at);
        const std::size_t base = _scratch.size();
        for (std::size_t i = 0; i < length; ++i) {
            // The call leaves the scratch stack at the height it had before, so pushing afterwards
            // puts this array's elements side by side. Pushing as they arrive also ties memory to
            // what was really read.
            Value v = ValueRecord(depth + 1);
            _scratch.push_back(v);
        }
        Pool(objects[index], base);
        return index;
    }

    // A member value or an array element that is not a raw primitive.
    Value ValueRecord(int depth) {
        // Bounds the recursion between this method and the class and array records. Values of a
        // top-level record have depth 1; written in place, progress is at 1, a dictionary at 2,
        // its entry array at 3, a pair at 4 and a weapon at 5. A value at depth 9 is refused
        // before its type is read, even a null.
        if (depth > kMaxDepth)
            Fail("objects nested too deeply", _pos);
        for (;;) {
            Value v;
            v.offset = static_cast<std::uint32_t>(_pos);
            auto type = static_cast<RecordType>(Byte());
            switch (type) {
                case RecordType::BinaryLibrary:
                    // A library declaration may stand in front of a value. It yields no value, so
                    // the loop goes on to the next record.
                    Library(v.offset);
                    continue;
                case RecordType::ObjectNull:
                    v.kind = Value::Kind::Null;
                    return v;
                case RecordType::MemberReference:
                    v.kind = Value::Kind::Reference;
                    // Only the id is noted, because the target may come later in the stream.
                    v.id = I32();
                    return v;
                case RecordType::BinaryObjectString:
                    StringRecord(v.offset);
                    v.kind = Value::Kind::Object;
                    v.index = static_cast<std::uint32_t>(objects.size() - 1);
                    return v;
                case RecordType::ClassWithId:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::SystemClassWithMembersAndTypes:
                    v.kind = Value::Kind::Object;
                    v.index = ClassRecord(type, v.offset, depth);
                    return v;
                case RecordType::BinaryArray:
                    v.kind = Value::Kind::Object;
                    v.index = ArrayRecord(v.offset, depth);
                    return v;
                default:
                    Fail("record type " + std::to_string(static_cast<int>(type)) +
                             " is not allowed as a value",
                         v.offset);
            }
        }
    }

    // Moves the values an object pushed on the scratch stack (above `base`) to the pool. Nested
    // records finish before their parent, so the stack top is always the current object's.
    void Pool(Object& o, std::size_t base) {
        // The position is stored as a number because later objects still grow the pool.
        o.first = static_cast<std::uint32_t>(_pool.size());
        o.count = static_cast<std::uint32_t>(_scratch.size() - base);
        _pool.insert(_pool.end(), _scratch.begin() + static_cast<std::ptrdiff_t>(base),
                     _scratch.end());
        _scratch.resize(base);
    }

    std::span<const std::uint8_t> _data;
    std::size_t _pos = 0;
    IdTable _metadataById;
    // Every object's values, one after another (objects keep spans into it), and the stack of
    // values of the objects still being read.
    std::vector<Value> _pool;
    std::vector<Value> _scratch;
    std::vector<MemberInfo> _memberPool;  // every class record's members, one after another
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Binding to the save's records

class Binder {
public:
    // Sizes its tables by the parser's objects and classes, so Parser::Run must have finished.
    // Neither table may grow afterwards.
    explicit Binder(Parser& p)
        : _p(p),
          _schema(SaveSchema()),
          _state(p.objects.size(), 0),
          _warnedDropped(p.classes.size(), false) {}

    std::vector<std::string>& Warnings() { return _warnings; }

    // Member numbers such as 0 and 1 are positions in the schema's member list, not in the file. A
    // missing or null progress is refused, while missing preferences or stats leave what the new
    // PersistentData holds.
    std::unique_ptr<PersistentData> Run() {
        std::optional<std::uint32_t> root = _p.byId.Find(_p.rootId);
        if (!root)
            Parser::Fail("the root object " + std::to_string(_p.rootId) + " is missing", 0);
        // Must come before any member is followed, as until then a reference has an id but no
        // usable index.
        ResolveReferences();
        auto save = std::make_unique<PersistentData>();
        Enter(*root);
        const Object& o = _p.objects[*root];
        auto m = Members(o, _schema.persistentData);
        save->lastSavedTime = Time(o, m, 0);
        BindGameProgress(Child(o, m, 1, _schema.gameProgress), save->gameProgress);
        if (const Object* prefs = ChildOrNull(o, m, 2))
            BindGamePrefs(*prefs, save->preferences);
        if (const Object* stats = ChildOrNull(o, m, 3))
            BindStats(*stats, save->stats);
        Keep(o, _schema.persistentData, "");
        // Taken last, after the nested Bind calls and the root's own Keep have added their
        // members.
        save->kept = std::move(_kept);
        Leave(*root);
        return save;
    }

private:
    // Spec member index -> the object's value index (-1: absent). The largest class of the save
    // has 22 members.
    static constexpr std::size_t kMaxSpecMembers = 32;
    using MemberIndex = std::array<std::int16_t, kMaxSpecMembers>;
    using MemberMap = const MemberIndex&;

    // Goes through all parsed objects, also those that the root does not reach, so a dangling
    // reference is refused wherever it stands. The kind of the value is left as it is.
    void ResolveReferences() {
        for (auto& o : _p.objects) {
            for (auto& v : o.values) {
                if (v.kind != Value::Kind::Reference)
                    continue;
                std::optional<std::uint32_t> target = _p.byId.Find(v.id);
                if (!target) {
                    Parser::Fail("reference to object " + std::to_string(v.id) +
                                     ", which is not in the file",
                                 v.offset);
                }
                v.index = *target;
            }
        }
    }

    // Each class or array object is taken once; coming back to one still open is a cycle.
    void Enter(std::uint32_t index) {
        // The state goes from 0 (untouched) to 1 (open) to 2 (finished). If two dictionary entries
        // name object 40, the first takes it to 2 and the second is refused. This keeps the walk
        // to one visit per object, so shared references cannot multiply the work. Strings and
        // comparers are not entered.
        const Object& o = _p.objects[index];
        if (_state[index] == 1)
            Parser::Fail("reference cycle through object " + std::to_string(o.id), o.offset);
        if (_state[index] == 2)
            Parser::Fail("object " + std::to_string(o.id) + " is referenced more than once",
                         o.offset);
        _state[index] = 1;
    }
    void Leave(std::uint32_t index) { _state[index] = 2; }

    std::string ClassLabel(const Object& o) const {
        return std::string(_p.classes[o.classIndex].name) + " (object " + std::to_string(o.id) +
               ")";
    }

    // Names as the runtime binds them; most files spell them as we do, which needs no rewriting.
    static bool SameTypeName(std::string_view a, std::string_view b) {
        return a == b || PlainTypeName(a) == PlainTypeName(b);
    }
    bool InGameLibrary(std::int32_t libraryId) const {
        return IsLibrary(_p.libraries.at(libraryId), kGameLibraryName);
    }
    // A runtime class may come as a system record or as a record of a library named mscorlib.
    bool InLibraryOf(const ClassSpec& spec, bool system, std::int32_t libraryId) const {
        // The order of the test matters: a system record has no library id, so the lookup may run
        // for the others alone.
        if (spec.system)
            return system || IsLibrary(_p.libraries.at(libraryId), kCoreLibraryName);
        return !system && InGameLibrary(libraryId);
    }
    bool SameMemberType(const MemberInfo& m, const MemberSpec& want) const {
        // Primitives and strings must agree exactly; class members are compared by name and then
        // by library. This is the declared type, so the value behind the member is still checked
        // when it is bound.
        if (want.type == BinaryType::Primitive || want.type == BinaryType::String)
            return m.type == want.type &&
                   (m.type != BinaryType::Primitive || m.primitive == want.primitive);
        if (m.type != BinaryType::Class && m.type != BinaryType::SystemClass)
            return false;
        // The comparer's name may differ from the one in the schema, so any class that
        // IsStringComparer recognises is taken in its place.
        if (want.className == _schema.comparer.name) {
            if (m.className != want.className && !IsStringComparer(PlainTypeName(m.className)))
                return false;
        } else if (!SameTypeName(m.className, want.className)) {
            return false;
        }
        const bool system = want.type == BinaryType::SystemClass;
        if (m.type == BinaryType::SystemClass)
            return system;
        // Here the file declares a game-style class member. That still fits a system type when its
        // library is mscorlib, and otherwise it must name the game's library.
        return system ? IsLibrary(_p.libraries.at(m.libraryId), kCoreLibraryName)
                      : InGameLibrary(m.libraryId);
    }

    // Checks that `o` is an instance of `spec` and maps spec members to the object's values
    // (-1 for a member the record lacks). Names are matched as the runtime binds them; a member
    // the record lacks keeps the new record's value, one the game does not know is skipped (see
    // Keep). Cached per class record.
    const MemberIndex& Members(const Object& o, const ClassSpec& spec) {
        return Checked(o, spec).map;
    }
    struct CheckedClass;
    const CheckedClass& Checked(const Object& o, const ClassSpec& spec) {
        if (o.kind != Object::Kind::Class) {
            Parser::Fail("expected an object of class " + spec.name + ", found " +
                             (o.kind == Object::Kind::String ? "a string" : "an array"),
                         o.offset);
        }
        // Sized for all classes on the first call, so later calls do not move the entries. Callers
        // hold a reference to the map while they bind nested objects, and that would break if this
        // vector grew bit by bit.
        if (_memberMaps.size() < _p.classes.size())
            _memberMaps.resize(_p.classes.size());
        // A class record already checked against this very spec needs no second look.
        if (_memberMaps[o.classIndex].spec == &spec)
            return _memberMaps[o.classIndex];
        const ClassInfo& info = _p.classes[o.classIndex];
        if (!SameTypeName(info.name, spec.name)) {
            Parser::Fail(
                "unexpected class '" + std::string(info.name) + "' where " + spec.name + " belongs",
                o.offset);
        }
        if (!InLibraryOf(spec, info.system, info.libraryId)) {
            if (spec.system || info.system)
                Parser::Fail("class " + spec.name + " is declared in the wrong library",
                             info.offset);
            Parser::Fail("class " + spec.name + " belongs to library '" +
                             std::string(_p.libraries.at(info.libraryId)) + "', not the game's",
                         info.offset);
        }
        CheckedClass checked;
        checked.map.fill(-1);
        std::unordered_set<std::string_view> unknownNames;
        // The map has 32 places for schema members and stores file positions as 16-bit numbers.
        // Both limits must hold before the casts and lookups below.
        if (spec.members.size() > kMaxSpecMembers || info.members.size() > 0x7FFF)
            Parser::Fail("class " + spec.name + " has too many members", info.offset);
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const MemberInfo& m = info.members[i];
            int at = FindMember(spec, m.name);
            if (at < 0) {
                // A repeated known member shows up in the map, but an unknown one has no place
                // there, so its names are gathered in a set of their own.
                if (!unknownNames.insert(m.name).second)
                    Parser::Fail(
                        "member '" + std::string(m.name) + "' appears twice in class " + spec.name,
                        info.offset);
                checked.unknown.push_back(static_cast<std::int16_t>(i));
                continue;
            }
            // A place already filled means the file lists this member twice, and there would be no
            // telling which value counts.
            if (checked.map[at] >= 0)
                Parser::Fail(
                    "member '" + std::string(m.name) + "' appears twice in class " + spec.name,
                    info.offset);
            const MemberSpec& want = spec.members[at];
            if (!SameMemberType(m, want)) {
                Parser::Fail(
                    "member '" + want.name + "' of class " + spec.name + " has the wrong type",
                    info.offset);
            }
            checked.map[at] = static_cast<std::int16_t>(i);
        }
        for (std::size_t i = 0; i < spec.members.size(); ++i) {
            // Optional members may be absent without a word. The warning for others appears once
            // per class record, however many objects use it, because the result is cached.
            if (checked.map[i] < 0 && !spec.members[i].optional) {
                if (spec.members[i].name == "gameProgress") {  // no progress: nothing to keep
                    Parser::Fail(
                        "required member 'gameProgress' is missing from class " + spec.name,
                        info.offset);
                }
                _warnings.push_back("member '" + spec.members[i].name + "' is missing from class " +
                                    spec.name + ": it keeps the new record's value" +
                                    At(info.offset));
            }
        }
        _memberMaps[o.classIndex] = {&spec, checked.map, std::move(checked.unknown)};
        return _memberMaps[o.classIndex];
    }

    // The members of `o` the game does not know: simple values are kept under `record` (written
    // back with it), others are dropped with a warning. With `keep` false all are dropped.
    void Keep(const Object& o, const ClassSpec& spec, std::string_view record,
              std::string_view key = {}, bool keep = true) {
        // The matching Bind call has checked this class already, so this is usually a cache hit.
        const CheckedClass& checked = Checked(o, spec);
        if (checked.unknown.empty())
            return;
        const ClassInfo& info = _p.classes[o.classIndex];
        for (std::int16_t index : checked.unknown) {
            const MemberInfo& m = info.members[static_cast<std::size_t>(index)];
            const Value& v = o.values[static_cast<std::size_t>(index)];
            KeptMember kept;
            // For a weapon with the key "abc" the parts "weaponProgress/" and "abc" give
            // "weaponProgress/abc", which ties the member to its entry.
            kept.record = Concat({record, key});
            kept.name = std::string(m.name);
            bool simple = keep;
            if (m.type == BinaryType::Primitive) {
                kept.kind = KeptMember::Kind::Primitive;
                kept.primitiveType = static_cast<std::uint8_t>(m.primitive);
                kept.bits = v.bits;
            } else if (m.type == BinaryType::String &&
                       (v.kind == Value::Kind::Null ||
                        _p.objects[v.index].kind == Object::Kind::String)) {
                kept.kind = KeptMember::Kind::String;
                // A null string is kept as a member without text, which differs from dropping it.
                // A string member whose value turns out to be another kind of object is dropped
                // with a warning and not refused.
                if (v.kind != Value::Kind::Null)
                    kept.text = Copy(_p.objects[v.index].text, v.offset);
            } else {
                simple = false;
            }
            // Past the cap a member takes the same way out as one that is not simple, so a crowded
            // file loads with a warning.
            if (simple && _kept.size() >= kMaxKeptMembers) {
                simple = false;
            }
            if (simple) {
                _kept.push_back(std::move(kept));
            } else if (!_warnedDropped[o.classIndex]) {
                _warnedDropped[o.classIndex] = true;
                _warnings.push_back("member '" + kept.name + "' of class " + spec.name +
                                    " is not known to this version and is dropped" +
                                    At(info.offset));
            }
        }
    }

    // Null means that the file's class record lacks the member. A null stored in the file is a
    // Value of kind Null instead, and callers treat the two differently.
    const Value* Member(const Object& o, MemberMap m, int specIndex) const {
        return m[specIndex] < 0 ? nullptr : &o.values[m[specIndex]];
    }

    std::int32_t Int(const Object& o, MemberMap m, int i, std::int32_t missing = 0) const {
        const Value* v = Member(o, m, i);
        // The step through uint32 keeps the low 32 bits, and the cast to int32 restores the sign.
        return v ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v->bits)) : missing;
    }
    float Float(const Object& o, MemberMap m, int i) const {
        const Value* v = Member(o, m, i);
        // The bits are the float's own encoding, so they are reinterpreted and not converted:
        // 0x3F800000 gives 1.0.
        return v ? std::bit_cast<float>(static_cast<std::uint32_t>(v->bits)) : 0.0f;
    }
    bool Bool(const Object& o, MemberMap m, int i) const {
        const Value* v = Member(o, m, i);
        // The runtime takes any byte but 0 as true.
        return v != nullptr && v->bits != 0;
    }
    DateTime Time(const Object& o, MemberMap m, int i) const {
        const Value* v = Member(o, m, i);
        if (!v)
            return DateTime::MinValue();
        auto t = DateTime::FromBinaryRaw(v->bits);
        // Some 64-bit patterns are no date-time, so this read can refuse the save where reads of
        // other numbers cannot.
        if (!t)
            Parser::Fail("date-time out of range in " + ClassLabel(o), v->offset);
        return *t;
    }
    // Tells a null, which is a legal absent text, from a value that leads to something other than
    // a string. The declared member type does not rule that out, because a reference can point at
    // any object.
    std::optional<std::string> String(const Value& v, std::string_view what) const {
        if (v.kind == Value::Kind::Null)
            return std::nullopt;
        const Object& s = _p.objects[v.index];
        if (s.kind != Object::Kind::String)
            Parser::Fail(std::string(what) + " is not a string", v.offset);
        return Copy(s.text, v.offset);
    }
    // Strings may be shared, so copies are counted: a file naming one long string from many
    // places must not make the records far larger than itself.
    std::string Copy(std::string_view text, std::size_t offset) const {
        // The total covers all copies of this Binder. A 1,000-byte file may copy 4,000 + 65,536 =
        // 69,536 bytes, so a 900-byte string can be used 77 times (69,300) and the 78th use is
        // refused. The check comes before the string is allocated.
        _copiedBytes += text.size();
        if (_copiedBytes > kCopyBytesPerInputByte * _p.InputSize() + kCopySlack)
            Parser::Fail("strings repeated far beyond the size of the file", offset);
        return std::string(text);
    }
    std::optional<std::string> String(const Object& o, MemberMap m, int i) const {
        const Value* v = Member(o, m, i);
        if (!v)
            return std::nullopt;
        // m[i] is a valid position here, because Member has already returned a value for it.
        return String(*v, _p.classes[o.classIndex].members[m[i]].name);
    }

    // The object a class member points at; null when it is optional and absent or null.
    const Object* ChildOrNull(const Object& o, MemberMap m, int i) {
        // Does not look at the kind of the object. The Bind call that receives it does so through
        // Members, which refuses a string or an array.
        const Value* v = Member(o, m, i);
        if (!v || v->kind == Value::Kind::Null)
            return nullptr;
        return &_p.objects[v->index];
    }
    // For members whose absence Checked already refuses, as it does for gameProgress. The message
    // looks the name up through m[i], which would be -1 for an absent member.
    const Object& Child(const Object& o, MemberMap m, int i, const ClassSpec&) {
        const Object* child = ChildOrNull(o, m, i);
        if (!child) {
            const Value* v = Member(o, m, i);
            Parser::Fail("member '" + std::string(_p.classes[o.classIndex].members[m[i]].name) +
                             "' of " + ClassLabel(o) + " is null",
                         v ? v->offset : o.offset);
        }
        return *child;
    }
    std::uint32_t IndexOf(const Object& o) const {
        // Works by pointer distance, so o must be an element of the parser's objects and not a
        // copy.
        return static_cast<std::uint32_t>(&o - _p.objects.data());
    }

    // ---- the records ----

    // A member the record lacks keeps the value `out` already holds (the new record's).
    void Read(const Object& o, MemberMap m, int i, std::int32_t& out) const {
        // The present value goes in as the fallback, so an absent member writes the same number
        // back.
        out = Int(o, m, i, out);
    }
    void Read(const Object& o, MemberMap m, int i, bool& out) const {
        if (Member(o, m, i))
            out = Bool(o, m, i);
    }
    void Read(const Object& o, MemberMap m, int i, float& out) const {
        if (Member(o, m, i))
            out = Float(o, m, i);
    }
    void Read(const Object& o, MemberMap m, int i, DateTime& out) const {
        if (Member(o, m, i))
            out = Time(o, m, i);
    }
    void Read(const Object& o, MemberMap m, int i, std::optional<std::string>& out) const {
        // An absent member leaves the text alone, while a null in the file clears it.
        if (Member(o, m, i))
            out = String(o, m, i);
    }

    // Fills the progress record member by member; the numbers follow the order of the schema's
    // member list and must change with it. Members that Migrate has to know were missing are noted
    // on the way.
    void BindGameProgress(const Object& o, GameProgress& p) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.gameProgress);
        Read(o, m, 0, p.levelCurrentTry);
        Read(o, m, 1, p.selectedGunId);
        Read(o, m, 2, p.coins);
        Read(o, m, 3, p.currentStage);
        Read(o, m, 4, p.wallLevel);
        Read(o, m, 5, p.disableAds);
        GameProgress::MissingMembers missing;
        // The flag is set both when the member is absent and when it is null, since BindObservable
        // returns false for either.
        missing.Orbs = !BindObservable(ChildOrNull(o, m, 6), p.Orbs);
        missing.Coins = !BindObservable(ChildOrNull(o, m, 7), p.Coins);
        if (const Object* mods = ChildOrNull(o, m, 8)) {
            BindModifiers(*mods, p.boosterModifiers);
        } else {
            missing.boosterModifiers = true;
        }
        auto& active = SaveRecordAccess::ActiveBoosters(p);
        // Cleared first, so the result holds the file's entries alone. Entries of the new record
        // could otherwise clash with a key from the file and be taken for a duplicate. The weapon,
        // character and stats dictionaries are cleared for the same reason.
        active = {};
        if (const Object* d = ChildOrNull(o, m, 9)) {
            BindDictionary<TimedBoosterId>(
                *d, _schema.timedBoosters, active,
                [&](const Object& v, const std::string&, TimedBoosterId& out) {
                    BindTimedBoosterId(v, out);
                });
        }
        Read(o, m, 10, p.bulletsLevel);
        Read(o, m, 11, p.selectedCharacterId);
        Read(o, m, 12, p.lastDayPlay);
        Read(o, m, 13, p.consecutiveDaysPlayed);
        p.currentGameMode = GameMode::Regular;
        if (const Object* mode = ChildOrNull(o, m, 14)) {
            // The mode is an object of its own in the stream, with the number as its first member,
            // so it is entered, checked and left like any other.
            Enter(IndexOf(*mode));
            const auto& mm = Members(*mode, _schema.gameMode);
            // A mode of a newer game is kept as its number; the game plays it as Regular.
            p.currentGameMode = static_cast<GameMode>(Int(*mode, mm, 0));
            Leave(IndexOf(*mode));
        }
        Read(o, m, 15, p.availableGunUnlocks);
        Read(o, m, 16, p.availableBulletUpgrades);
        Read(o, m, 17, p.maxChallengeStage);
        Read(o, m, 18, p.lastChallengeStage);
        p.weaponProgress = {};
        if (const Object* d = ChildOrNull(o, m, 19)) {
            BindDictionary<WeaponProgress>(*d, _schema.weapons, p.weaponProgress,
                                           [&](const Object& v, const std::string& key,
                                               WeaponProgress& out) { BindWeapon(v, out, key); });
        }
        if (const Object* t = ChildOrNull(o, m, 20))
            BindTutorials(*t, p.tutorialProgress);
        p.characterProgress = {};
        if (const Object* d = ChildOrNull(o, m, 21)) {
            BindDictionary<CharacterProgress>(
                *d, _schema.characters, p.characterProgress,
                [&](const Object& v, const std::string& key, CharacterProgress& out) {
                    BindCharacter(v, out, key);
                });
        }
        Keep(o, _schema.gameProgress, "gameProgress");
        // Runs after every member is read, as it works from the record together with the flags for
        // what was missing.
        p.Migrate(missing);
        Leave(IndexOf(o));
    }

    // Returns false without touching out when there is no object. Otherwise out is replaced by a
    // new Observable, with 0 when the file's record lacks the value.
    bool BindObservable(const Object* o, Util::Observable<int>& out) {
        if (!o)
            return false;
        Enter(IndexOf(*o));
        const auto& m = Members(*o, _schema.observableInt);
        out = Util::Observable<int>(Int(*o, m, 0));
        Keep(*o, _schema.observableInt, {}, {}, false);
        Leave(IndexOf(*o));
        return true;
    }

    void BindModifiers(const Object& o, BoosterModifiers& out) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.boosterModifiers);
        Read(o, m, 0, out.PowerMultiplier);
        Read(o, m, 1, out.ExtraShots);
        Read(o, m, 2, out.GoldMultiplier);
        Read(o, m, 3, out.LaserSight);
        Keep(o, _schema.boosterModifiers, {}, {}, false);
        Leave(IndexOf(o));
    }

    // A dictionary value of the active boosters. Members it does not know are dropped with a
    // warning, since Keep is told not to store them.
    void BindTimedBoosterId(const Object& o, TimedBoosterId& out) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.timedBoosterId);
        Read(o, m, 0, out.TimeOfActivation);
        Read(o, m, 1, out.BoosterName);
        Keep(o, _schema.timedBoosterId, {}, {}, false);
        Leave(IndexOf(o));
    }

    void BindWeapon(const Object& o, WeaponProgress& out, const std::string& id) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.weaponProgress);
        Read(o, m, 0, out.Unlocked);
        Read(o, m, 1, out.HasBeenUsed);
        Read(o, m, 2, out.powerLevel);
        Read(o, m, 3, out.extraShots);
        out.level = Int(o, m, 4);  // a record without it is repaired by Migrate
        // The id is the dictionary key, so unknown members of different weapons stay apart.
        Keep(o, _schema.weaponProgress, "weaponProgress/", id);
        // Works on this one entry, before it is added to the dictionary and before the Migrate of
        // the whole progress.
        out.Migrate();
        Leave(IndexOf(o));
    }

    void BindCharacter(const Object& o, CharacterProgress& out, const std::string& id) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.characterProgress);
        Read(o, m, 0, out.Unlocked);
        Read(o, m, 1, out.HasBeenUsed);
        // Stored under the character's own key, as for weapons.
        Keep(o, _schema.characterProgress, "characterProgress/", id);
        out.Migrate();
        Leave(IndexOf(o));
    }

    void BindTutorials(const Object& o, TutorialProgress& t) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.tutorialProgress);
        // The order must match the member order of the tutorial spec, as the loop pairs the two by
        // position. A swapped pair would still compile and load, but with the flags exchanged.
        bool* flags[] = {&t.BasicGameplay,   &t.LoseCondition, &t.FasterBalls, &t.SpendMoney,
                         &t.UpgradeWeapon,   &t.PlayAgain,     &t.UpgradeWall, &t.UseRocketBackup,
                         &t.UseBomberBackup, &t.Shield};
        for (int i = 0; i < 10; ++i)
            Read(o, m, i, *flags[i]);
        Keep(o, _schema.tutorialProgress, {}, {}, false);
        Leave(IndexOf(o));
    }

    void BindGamePrefs(const Object& o, GamePrefs& out) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.gamePrefs);
        Read(o, m, 0, out.SFXVolume);
        Read(o, m, 1, out.MusicVolume);
        Keep(o, _schema.gamePrefs, "preferences");
        Leave(IndexOf(o));
    }

    void BindStats(const Object& o, Stats& out) {
        Enter(IndexOf(o));
        const auto& m = Members(o, _schema.stats);
        out.stats = {};
        if (const Object* d = ChildOrNull(o, m, 0)) {
            // Plain numbers sit in the value itself, so this callback gets a Value, while the
            // other dictionaries get the object and its key.
            BindDictionary<std::int32_t>(
                *d, _schema.ints, out.stats, [](const Value& v, std::int32_t& value) {
                    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
                });
        }
        Keep(o, _schema.stats, {}, {}, false);
        Leave(IndexOf(o));
    }

    // For places where the object must exist. Null is refused here, and the kind of the object is
    // left for the caller to check.
    const Object& ValueObject(const Value& v, const char* what) {
        if (v.kind == Value::Kind::Null)
            Parser::Fail(std::string(what) + " is null", v.offset);
        return _p.objects[v.index];
    }

    // Looks at the class name and its library, not at the members, because nothing is read from a
    // comparer. Both accepted spellings match those that SameMemberType allows for the declaring
    // member.
    void CheckComparer(const Object& c) const {
        if (c.kind != Object::Kind::Class)
            Parser::Fail("a dictionary's comparer is not an object", c.offset);
        const ClassInfo& info = _p.classes[c.classIndex];
        if (info.name != _schema.comparer.name && !IsStringComparer(PlainTypeName(info.name)))
            Parser::Fail(
                "unexpected class '" + std::string(info.name) + "' where a string comparer belongs",
                c.offset);
        if (!InLibraryOf(_schema.comparer, info.system, info.libraryId))
            Parser::Fail("class " + std::string(info.name) + " is declared in the wrong library",
                         info.offset);
    }

    // The runtime's dictionary form: Version, Comparer, HashSize, and KeyValuePairs once it
    // has held an entry.
    template <typename V, typename BindValue>
    void BindDictionary(const Object& o, const DictionarySpec& spec, StringMap<V>& out,
                        BindValue bindValue) {
        // Reads the file's dictionary into out, which the callers have cleared. A repeated key, a
        // null key or a missing comparer refuses the save, while an entry without a value costs
        // that entry alone.
        Enter(IndexOf(o));
        const auto& m = Members(o, spec.dictionary);
        const std::int32_t version = Int(o, m, 0);
        const Object* comparer = ChildOrNull(o, m, 1);
        if (!comparer)
            Parser::Fail("dictionary " + ClassLabel(o) + " has no comparer", o.offset);
        CheckComparer(*comparer);  // shared by every dictionary: not entered
        const std::int32_t hashSize = Int(o, m, 2);
        if (hashSize < 0)
            Parser::Fail("negative HashSize in " + ClassLabel(o), o.offset);
        const Object* pairs = ChildOrNull(o, m, 3);
        // HashSize and the entries must agree on whether there is anything to hold. HashSize 3
        // without an array is refused here and HashSize 0 with two entries further down; HashSize
        // 0 with an empty array or none is accepted.
        if (hashSize > 0 && !pairs)
            Parser::Fail("dictionary " + ClassLabel(o) + " has a HashSize but no entries",
                         o.offset);
        if (pairs) {
            // The array is entered as an object too, so two dictionaries cannot share one list of
            // entries.
            Enter(IndexOf(*pairs));
            if (pairs->kind != Object::Kind::Array ||
                !SameTypeName(pairs->elementClass, spec.pair.name)) {
                Parser::Fail(
                    "entries of " + ClassLabel(o) + " are not an array of " + spec.pair.name,
                    pairs->offset);
            }
            if (hashSize == 0 && !pairs->values.empty()) {
                Parser::Fail("dictionary " + ClassLabel(o) + " has HashSize 0 but holds " +
                                 std::to_string(pairs->values.size()) + " entries",
                             o.offset);
            }
            for (const Value& element : pairs->values) {
                const Object& pair = ValueObject(element, "a dictionary entry");
                Enter(IndexOf(pair));
                const auto& pm = Members(pair, spec.pair);
                // A copy that counts towards the limit on repeated strings, as many pairs may
                // refer to one key object.
                std::optional<std::string> key = String(pair, pm, 0);
                if (!key)
                    Parser::Fail("a dictionary key is null", pair.offset);
                Keep(pair, spec.pair, {}, {}, false);
                const Value* stored = Member(pair, pm, 1);
                if (!stored || stored->kind == Value::Kind::Null) {
                    // The runtime reads this, but the game cannot use an entry without a value.
                    _warnings.push_back("entry '" + *key + "' of " + ClassLabel(o) +
                                        " has no value and is dropped" + At(pair.offset));
                    // The pair still has to be marked as finished before it is skipped. Its key
                    // was not added, so a later entry with the same key is not a duplicate.
                    Leave(IndexOf(pair));
                    continue;
                }
                // Starts from the type's defaults, which stay for members that the entry lacks.
                V value{};
                // The branch is chosen at compile time because the callbacks take different
                // arguments. In the second one index is set, as nulls were dropped above and
                // references were resolved at the start.
                if constexpr (std::is_same_v<V, std::int32_t>) {
                    bindValue(*stored, value);
                } else {
                    bindValue(_p.objects[stored->index], *key, value);
                }
                // Add reports a key that is already there. Refusing it avoids a silent choice
                // between two values.
                if (!out.Add(*key, std::move(value))) {
                    Parser::Fail("key '" + *key + "' appears twice in " + ClassLabel(o),
                                 pair.offset);
                }
                Leave(IndexOf(pair));
            }
            Leave(IndexOf(*pairs));
        }
        // Set after the last entry, so the counters from the file stand and not whatever adding
        // the entries left behind.
        out.RestoreCounters(version, hashSize);
        Leave(IndexOf(o));
    }

    Parser& _p;
    const Schema& _schema;
    // One entry per object, by object index: 0 untouched, 1 open, 2 finished.
    std::vector<std::uint8_t> _state;
    struct CheckedClass {
        const ClassSpec* spec = nullptr;  // null until checked
        MemberIndex map;
        // Kept in file order, so Keep visits the members as the file lists them.
        std::vector<std::int16_t> unknown;  // value indices of members the game does not know
    };
    std::vector<CheckedClass> _memberMaps;  // by class index
    std::vector<bool> _warnedDropped;       // by class index
    std::vector<std::string> _warnings;
    KeptMembers _kept;
    // More than any newer game would add; the rest is dropped (with the warning).
    static constexpr std::size_t kMaxKeptMembers = 4096;
    static constexpr std::size_t kCopyBytesPerInputByte = 4;
    static constexpr std::size_t kCopySlack = 64 * 1024;
    // Mutable because the const string readers add to it.
    mutable std::size_t _copiedBytes = 0;
};

}  // namespace

// Returns the records with any warnings, or an error without data. Warnings gathered before a
// refusal are not returned, because they are moved over after the binding succeeds; the parser's
// come first, then the Binder's. Exceptions other than Refused, such as running out of memory,
// pass through to the caller.
DecodedSave DecodeSave(std::span<const std::uint8_t> bytes) {
    DecodedSave result;
    // Checked before anything is parsed, which also bounds the positions and indices that the
    // tables store in 32 bits.
    if (bytes.size() > kMaxSaveBytes) {
        result.error = "file of " + std::to_string(bytes.size()) + " bytes is larger than any save";
        return result;
    }
    try {
        Parser parser(bytes);
        parser.Run();
        Binder binder(parser);
        result.data = binder.Run();
        result.warnings = std::move(parser.warnings);
        for (auto& w : binder.Warnings())
            result.warnings.push_back(std::move(w));
    } catch (const Refused& refused) {
        result.error = refused.message;
    }
    return result;
}

}  // namespace Ombrel::Model::SaveFile
