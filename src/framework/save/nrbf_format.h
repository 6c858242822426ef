#pragma once
// The record and type numbers of the binary object stream, and the layout of the three classes
// a save file holds, shared by the writer and the reader so that both agree on every name.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kestrel::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,  // not a primitive member
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

constexpr bool isKnownPrimitive(std::uint8_t value) {
    return value >= 1 && value <= 18 && value != 4;
}

inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kHeaderId = -1;

inline constexpr std::string_view kGlobalSaveClass = "Kestrel.GlobalSave";
inline constexpr std::string_view kContainerClass = "Kestrel.SavedDataContainer";
inline constexpr std::string_view kContainerArrayType = "Kestrel.SavedDataContainer[]";
// The list's type name embeds the element type's assembly-qualified name; readers match the
// part before the library name.
inline constexpr std::string_view kListTypePrefix =
    "System.Collections.Generic.List`1[[Kestrel.SavedDataContainer,";

inline std::string listTypeName(std::string_view libraryName) {
    std::string name(kListTypePrefix);
    name += ' ';
    name += libraryName;
    name += "]]";
    return name;
}

// One member as the class record declares it. For Class and SystemClass members typeName is the
// declared type (for the list, the prefix above).
struct MemberLayout {
    std::string_view name;
    BinaryType type;
    PrimitiveType primitive;
    std::string_view typeName;
};

enum class KnownClass { GlobalSave, Container, List };

// Members in the order the writer declares them; field numbers below index these arrays.
inline constexpr std::array<MemberLayout, 8> kGlobalSaveMembers{{
    {"buildId", BinaryType::String, PrimitiveType::None, {}},
    {"levelId", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"saveObjects", BinaryType::Class, PrimitiveType::None, kContainerArrayType},
    {"saveObjectsList", BinaryType::SystemClass, PrimitiveType::None, kListTypePrefix},
    {"gameTime", BinaryType::Primitive, PrimitiveType::Single, {}},
    {"lastExitTime", BinaryType::Primitive, PrimitiveType::DateTime, {}},
    {"lastFlushTime", BinaryType::Primitive, PrimitiveType::Single, {}},
    {"<Time>k__BackingField", BinaryType::Primitive, PrimitiveType::Single, {}},
}};
enum GlobalSaveField {
    kBuildIdField,
    kLevelIdField,
    kSaveObjectsField,
    kSaveObjectsListField,
    kGameTimeField,
    kLastExitTimeField,
    kLastFlushTimeField,
    kTimeField,
};

inline constexpr std::array<MemberLayout, 3> kContainerMembers{{
    {"hash", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"json", BinaryType::String, PrimitiveType::None, {}},
    {"<Restored>k__BackingField", BinaryType::Primitive, PrimitiveType::Boolean, {}},
}};
enum ContainerField { kHashField, kJsonField, kRestoredField };

inline constexpr std::array<MemberLayout, 3> kListMembers{{
    {"_items", BinaryType::Class, PrimitiveType::None, kContainerArrayType},
    {"_size", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"_version", BinaryType::Primitive, PrimitiveType::Int32, {}},
}};
enum ListField { kItemsField, kSizeField, kVersionField };

}  // namespace Kestrel::nrbf
