#pragma once
// CKWDigest: the 128-bit XXH3 digest of bytes given piece by piece. It tells
// whether a file still holds the very bytes read from it before, whatever
// its size and time say. Made as the bytes pass for their Base64 coding, it
// must cost next to nothing beside it: a hash made for checking files, not
// a cryptographic one (nobody forges the user's own files against it).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class CKWDigest {
public:
    using Digest = std::array<uint8_t, 16>;

    CKWDigest();
    ~CKWDigest();
    CKWDigest(const CKWDigest&) = delete;
    CKWDigest& operator=(const CKWDigest&) = delete;

    void Add(const void* bytes, size_t count);
    // The digest of every byte added; false when no room could be had for it.
    bool Finish(Digest& digest);
    // The count and the digest of a whole file, read sharing it with any
    // program that holds it; false when it cannot be read to its end.
    static bool OfFile(const wchar_t* path, uint64_t& count, Digest& digest);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
