#pragma once
// What a test reads back of the registry: whether a key is there, and a
// DWORD value (a stated fallback when it is missing).
#include <windows.h>

#include <string>

namespace test_support {

inline bool KeyExists(HKEY root, const std::wstring& key)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(opened);
    return true;
}

inline DWORD CurrentUserDword(const std::wstring& key, const wchar_t* name, DWORD missing)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    return ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
                   ERROR_SUCCESS
               ? value
               : missing;
}

}  // namespace test_support
