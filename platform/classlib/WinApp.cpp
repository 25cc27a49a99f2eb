/*
 * Keeps the process-wide application pointer and instance handles, and gives the application a
 * settings store in the registry. A CWinApp registers itself in g_pApp when it is constructed.
 * AfxWinMain then finds it and has AfxWinInit copy the instance, command line and show command
 * into it. After that it calls InitInstance, then Run, or ExitInstance when InitInstance fails.
 * Profile calls go through GetSectionKey and GetAppRegistryKey, so until SetRegistryKey runs,
 * every Get returns its default and every Write returns FALSE.
 */
#include "platform/classlib/WinApp.h"

#include "platform/classlib/Exception.h"
#include "platform/classlib/HandleMap.h"
#include "platform/classlib/Wnd.h"

#include <cstdlib>
#include <cwchar>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
// The application constructed last; the destructor clears it only if it still points at the object
// being destroyed.
CWinApp* g_pApp = nullptr;
HINSTANCE g_hInstance = nullptr;
// Null until AfxWinInit or AfxSetResourceHandle sets it; the getters below then fall back from
// resource handle to instance handle to the executable's handle.
HINSTANCE g_hInstResource = nullptr;

// The program file's name without folder and extension.
CString ExeBaseName(HINSTANCE hInstance) {
    // One wchar_t larger than the size passed, and zero-filled, so a path cut off at MAX_PATH
    // still ends in a terminator.
    wchar_t szPath[MAX_PATH + 1] = {0};
    ::GetModuleFileNameW(hInstance, szPath, MAX_PATH);
    CString name(szPath);
    int nSlash = name.ReverseFind(L'\\');
    if (nSlash >= 0)
        name = name.Mid(nSlash + 1);
    // Example: "C:\Apps\Tool.exe" becomes "Tool.exe" after the slash step and "Tool" here. The
    // test nDot > 0 keeps a name whose only dot is its first character, such as ".cfg", whole.
    int nDot = name.ReverseFind(L'.');
    if (nDot > 0)
        name = name.Left(nDot);
    return name;
}
}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() {
    return g_hInstance != nullptr ? g_hInstance : ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    return g_hInstResource != nullptr ? g_hInstResource : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hInstResource = hInstResource; }

CWinApp::CWinApp(LPCWSTR lpszAppName)
    : m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL), m_pszAppName(nullptr),
      m_pszExeName(nullptr), m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_pDocManager(nullptr),
      m_pRecentFileList(nullptr), m_pCmdInfo(nullptr), m_hDevMode(nullptr), m_hDevNames(nullptr),
      m_nNumPreviewPages(0), m_atomApp(0), m_atomSystemTopic(0) {
    // Copied with _wcsdup, so the caller's string need not outlive the object; a null name is
    // filled in by AfxWinInit.
    if (lpszAppName != nullptr)
        m_pszAppName = ::_wcsdup(lpszAppName);
    // The application object is the thread object of the thread that makes it.
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    // A second CWinApp replaces the first as the one AfxGetApp returns.
    g_pApp = this;
    AfxGetThreadState()->m_pCurrentWinThread = this;
}

CWinApp::~CWinApp() {
    DeleteDocuments();
    std::free(const_cast<LPWSTR>(m_pszAppName));
    std::free(const_cast<LPWSTR>(m_pszExeName));
    std::free(const_cast<LPWSTR>(m_pszRegistryKey));
    std::free(const_cast<LPWSTR>(m_pszProfileName));
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CWinApp::SetStringField(LPCWSTR& field, LPCWSTR value) {
    std::free(const_cast<LPWSTR>(field));
    field = value != nullptr ? ::_wcsdup(value) : nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    // PostQuitMessage queues WM_QUIT on this thread, so the loop entered below reads it and ends
    // with exit code 0.
    if (m_pMainWnd == nullptr)
        ::PostQuitMessage(0);
    return CWinThread::Run();
}

int CWinApp::ExitInstance() {
    ExitDocuments();
    return CWinThread::ExitInstance();
}

void CWinApp::SaveExitSettings() { SaveStdProfileSettings(); }

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
    SetStringField(m_pszRegistryKey, lpszRegistryKey);
    // The profile name becomes a copy of the application name as it stands now; a later change to
    // m_pszAppName does not move it.
    SetStringField(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    const wchar_t* pText = nullptr;
    // With a buffer size of 0, LoadStringW stores a read-only, unterminated pointer into the
    // resource in pText and returns its length. The text is therefore copied by length into a
    // CString, which lives until the call below returns.
    int nLength = ::LoadStringW(AfxGetResourceHandle(), nIDRegistryKey, reinterpret_cast<LPWSTR>(&pText), 0);
    SetRegistryKey(nLength > 0 ? static_cast<LPCWSTR>(CString(pText, nLength)) : L"");
}

HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    HKEY hAppKey = nullptr;
    HKEY hSoftKey = nullptr;
    HKEY hCompanyKey = nullptr;
    DWORD dw;
    // Software must already exist; the maker's key and the profile key under it are created when
    // missing. Example: key "Maker" and profile "Tool" give HKEY_CURRENT_USER\Software\Maker\Tool.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        if (::RegCreateKeyExW(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE | KEY_READ, nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
            ::RegCreateKeyExW(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE | KEY_READ, nullptr, &hAppKey, &dw);
        }
    }
    if (hSoftKey != nullptr)
        ::RegCloseKey(hSoftKey);
    if (hCompanyKey != nullptr)
        ::RegCloseKey(hCompanyKey);
    return hAppKey;
}

HKEY CWinApp::GetSectionKey(LPCWSTR lpszSection) {
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    // Creating the section means even a read leaves an empty section behind; only the section key
    // goes back to the caller.
    HKEY hSectionKey = nullptr;
    DWORD dw;
    ::RegCreateKeyExW(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                      &hSectionKey, &dw);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return static_cast<UINT>(nDefault);
    DWORD dwValue = 0;
    DWORD dwType = 0;
    DWORD dwCount = sizeof(DWORD);
    LONG lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                                      &dwCount);
    ::RegCloseKey(hSecKey);
    if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD))
        return static_cast<UINT>(dwValue);
    return static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    // Negative numbers are stored as their two's-complement bits: -1 is written as 0xFFFFFFFF, and
    // GetProfileInt reads it back as 4294967295.
    DWORD dwValue = static_cast<DWORD>(nValue);
    LONG lResult = ::RegSetValueExW(hSecKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                                    sizeof(dwValue));
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault) {
    CString strDefault(lpszDefault);
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return strDefault;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    LONG lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    CString strValue;
    if (lResult == ERROR_SUCCESS && dwType == REG_SZ) {
        // The size from outside is in bytes and may lack the terminator.
        std::vector<wchar_t> buffer(dwCount / sizeof(wchar_t) + 1, L'\0');
        // dwCount still holds the byte size, so the extra wchar_t stays zero. Example: 10 bytes
        // gives 6 wchar_t, the query fills 5, and the sixth ends the string; an odd 7 bytes gives
        // 4 wchar_t, which is 8 bytes.
        lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(buffer.data()),
                                     &dwCount);
        if (lResult == ERROR_SUCCESS)
            strValue = buffer.data();
    }
    ::RegCloseKey(hSecKey);
    return (lResult == ERROR_SUCCESS && dwType == REG_SZ) ? strValue : strDefault;
}

BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue) {
    LONG lResult;
    // A null entry removes the section key; RegDeleteKeyW removes only a key without subkeys.
    if (lpszEntry == nullptr) {
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == nullptr)
            return FALSE;
        lResult = ::RegDeleteKeyW(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        return lResult == ERROR_SUCCESS;
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    if (lpszValue == nullptr) {
        lResult = ::RegDeleteValueW(hSecKey, lpszEntry);
    } else {
        // The size counts the terminator: "abc" is (3 + 1) * 2 = 8 bytes.
        DWORD cb = static_cast<DWORD>((std::wcslen(lpszValue) + 1) * sizeof(wchar_t));
        lResult = ::RegSetValueExW(hSecKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), cb);
    }
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    *ppData = nullptr;
    *pBytes = 0;
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    LONG lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY) {
        *ppData = new BYTE[dwCount != 0 ? dwCount : 1];
        lResult = ::RegQueryValueExW(hSecKey, lpszEntry, nullptr, &dwType, *ppData, &dwCount);
    }
    ::RegCloseKey(hSecKey);
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY) {
        *pBytes = dwCount;
        return TRUE;
    }
    delete[] *ppData;
    *ppData = nullptr;
    return FALSE;
}

BOOL CWinApp::WriteProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    LONG lResult = ::RegSetValueExW(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
    g_hInstance = hInstance;
    if (g_hInstResource == nullptr)
        g_hInstResource = hInstance;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        pApp->m_hThread = nullptr;
        pApp->m_nThreadID = ::GetCurrentThreadId();
        CString strExeName = ExeBaseName(hInstance);
        // Names already set, such as one given to the constructor, are kept; only missing ones
        // take the program file's base name.
        if (pApp->m_pszExeName == nullptr)
            pApp->m_pszExeName = ::_wcsdup(strExeName);
        if (pApp->m_pszAppName == nullptr)
            pApp->m_pszAppName = ::_wcsdup(strExeName);
    }
    AfxGetThreadState()->m_pCurrentWinThread = pApp;
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    // Stays -1 when there is no application or when an exception escapes InitInstance,
    // ExitInstance or Run.
    int nReturnCode = -1;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
        return nReturnCode;
    try {
        // A failed InitInstance destroys any main window it made and ends through ExitInstance,
        // whose result becomes the exit code.
        if (!pApp->InitInstance()) {
            if (pApp->m_pMainWnd != nullptr)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    AfxTermThread();
    return nReturnCode;
}
