// Root types of the class library: TObject, TGUID and the set template.
#pragma once
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <initializer_list>

namespace rtl {

// The root class. Objects handed around "as such" (not as interfaces) derive from it.
class TObject {
public:
  TObject() = default;
  // Copying is deleted, so a derived object can't be sliced or duplicated by value; pass these
  // objects by pointer or reference.
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  // Virtual, so deleting through a TObject pointer runs the derived class's destructor.
  virtual ~TObject() = default;
};

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

  // Compares field by field, which lets it run in constant expressions, where memcmp can't be
  // used.
  constexpr bool operator==(const TGUID& o) const {
    if (D1 != o.D1 || D2 != o.D2 || D3 != o.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (D4[i] != o.D4[i]) return false;
    return true;
  }
  constexpr bool IsEmpty() const { return *this == TGUID{}; }
};

namespace detail {
constexpr int HexDigit(char c) {
  return (c >= '0' && c <= '9')   ? c - '0'
         : (c >= 'a' && c <= 'f') ? c - 'a' + 10
         : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                  : -1;
}
// Reads len digits starting at pos, most significant first: "1F" gives 1 * 16 + 15 = 31. It does
// no bounds check of its own, so the caller must have checked the length. Eight digits are the
// most a uint32_t can hold.
constexpr uint32_t HexField(std::string_view s, size_t pos, size_t len) {
  uint32_t v = 0;
  for (size_t i = 0; i < len; ++i) {
    int d = HexDigit(s[pos + i]);
    // During constant evaluation, reaching this throw makes the compiler reject the literal; in a
    // call at run time it throws a const char*.
    if (d < 0) throw "invalid GUID literal";
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return v;
}
}  // namespace detail

// Compile-time GUID from its registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
constexpr TGUID MakeGUID(std::string_view s) {
  // The size is tested first, so the index reads after it stay inside the string. 38 is 32 digits,
  // four dashes and two braces.
  if (s.size() != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
      s[24] != '-')
    throw "invalid GUID literal";
  TGUID g;
  g.D1 = detail::HexField(s, 1, 8);
  g.D2 = static_cast<uint16_t>(detail::HexField(s, 10, 4));
  g.D3 = static_cast<uint16_t>(detail::HexField(s, 15, 4));
  g.D4[0] = static_cast<uint8_t>(detail::HexField(s, 20, 2));
  g.D4[1] = static_cast<uint8_t>(detail::HexField(s, 22, 2));
  // The last group starts at 25, after the dash at 24. With i = 5 it reads positions 35 and 36,
  // just before the closing brace.
  for (int i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<uint8_t>(detail::HexField(s, 25 + 2 * i, 2));
  return g;
}

// A Pascal set over an enumeration whose ordinals are below 64: bit n is ordinal n.
template <class E>
class TSet {
  static_assert(std::is_enum_v<E>);

public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits >> Ord(e)) & 1u; }
  constexpr TSet& Include(E e) {
    // The one is widened before the shift; as a plain int it could not reach ordinals from 32 to
    // 63. An ordinal of 64 or more would make the shift undefined.
    FBits |= uint64_t(1) << Ord(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits &= ~(uint64_t(1) << Ord(e));
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  // Members of o that are absent here have no effect: bits 0111 minus 1010 leave 0101.
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  // Works on a copy, so the left operand stays unchanged, unlike with += below.
  constexpr TSet operator+(E e) const { return TSet(*this).Include(e); }
  constexpr TSet operator-(E e) const { return TSet(*this).Exclude(e); }
  constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
  constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
  constexpr TSet& operator+=(E e) { return Include(e); }
  constexpr TSet& operator-=(E e) { return Exclude(e); }
  constexpr bool operator==(const TSet&) const = default;
  // A <= B: every member of A is in B.
  constexpr bool operator<=(TSet o) const { return (FBits & ~o.FBits) == 0; }

private:
  static constexpr unsigned Ord(E e) { return static_cast<unsigned>(e); }
  uint64_t FBits = 0;
};

}  // namespace rtl
