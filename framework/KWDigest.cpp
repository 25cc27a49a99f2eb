/*
 * Computes the 128-bit XXH3 digest of bytes given in pieces, and the digest of a whole file. Any
 * failure, whether in allocating or resetting the state or in updating it, drops the state. Later
 * calls to Add then do nothing, and Finish returns false.
 */
#include "framework/KWDigest.h"

#include <windows.h>

#include <vector>

// The library is one header, compiled here and nowhere else.
#define XXH_INLINE_ALL
#include <xxhash.h>

struct CKWDigest::State {
    XXH3_state_t hash;
};

CKWDigest::CKWDigest() : m_state(new (std::nothrow) State)
{
    if (m_state && XXH3_128bits_reset(&m_state->hash) != XXH_OK)
        m_state.reset();
}

CKWDigest::~CKWDigest() = default;

void CKWDigest::Add(const void* bytes, size_t count)
{
    // An empty piece is passed over, since it cannot change the digest.
    if (m_state && count > 0 && XXH3_128bits_update(&m_state->hash, bytes, count) != XXH_OK)
        m_state.reset();
}

bool CKWDigest::Finish(Digest& digest)
{
    if (!m_state)
        return false;
    XXH128_canonical_t canonical;
    // The canonical form orders the bytes the same way on every machine, so digests stored on one
    // machine compare with those made on another.
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(&m_state->hash));
    static_assert(sizeof canonical.digest == sizeof(Digest), "a digest of 128 bits");
    for (size_t i = 0; i < digest.size(); ++i)
        digest[i] = canonical.digest[i];
    return true;
}

bool CKWDigest::OfFile(const wchar_t* path, uint64_t& count, Digest& digest)
{
    count = 0;
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CKWDigest hash;
    std::vector<char> buffer(1 << 20);
    DWORD read = 0;
    bool whole = false;
    // Only a read of zero bytes, which marks the end of the file, makes the digest whole. A failed
    // read ends the loop with whole still false.
    while (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
        if (read == 0) {
            whole = true;
            break;
        }
        hash.Add(buffer.data(), read);
        count += read;
    }
    ::CloseHandle(file);
    return whole && hash.Finish(digest);
}
