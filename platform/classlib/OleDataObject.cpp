/*
 * COleDataObject holds an IDataObject pointer and reads data from it. The pointer's reference is
 * released by the wrapper only when auto release was chosen. GetData fills a medium in any form
 * the source offers. GetGlobalData narrows that to a global block the caller owns, and GetFileData
 * wraps a global block or a stream's contents in a file that frees its block. One enumerator is
 * kept between BeginEnumFormats and GetNextFormat and is dropped by Detach, Release and another
 * BeginEnumFormats.
 */
#include "platform/classlib/OleDataObject.h"

#include "platform/classlib/MemFile.h"

#include <cstring>

namespace {
// A caller's FORMATETC is used as given except for its format; without one, the content aspect,
// every index and any medium are asked for.
FORMATETC FormatEtcFor(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (lpFormatEtc != nullptr) {
        FORMATETC formatEtc = *lpFormatEtc;
        formatEtc.cfFormat = cfFormat;
        return formatEtc;
    }
    FORMATETC formatEtc = {cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_ALL};
    return formatEtc;
}

// The stream's contents from its start in a block of the caller's own.
HGLOBAL StreamToGlobal(IStream* pStream) {
    STATSTG stat;
    LARGE_INTEGER liZero = {};
    // The size must stay below 0x7FFFFFFF so it fits the ULONG the read takes. The seek makes the
    // read start at the stream's beginning, whatever its current position.
    if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart >= 0x7FFFFFFF ||
        FAILED(pStream->Seek(liZero, STREAM_SEEK_SET, nullptr)))
        return nullptr;
    ULONG nSize = static_cast<ULONG>(stat.cbSize.QuadPart);
    // An empty stream still gets a one-byte block, so a null return always means failure.
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, nSize != 0 ? nSize : 1);
    if (hGlobal == nullptr)
        return nullptr;
    void* p = ::GlobalLock(hGlobal);
    ULONG nRead = 0;
    // A short read counts as failure, and the block is freed.
    BOOL bOk = p != nullptr && SUCCEEDED(pStream->Read(p, nSize, &nRead)) && nRead == nSize;
    if (p != nullptr)
        ::GlobalUnlock(hGlobal);
    if (!bOk) {
        ::GlobalFree(hGlobal);
        return nullptr;
    }
    return hGlobal;
}

// A shared file that frees its block with itself.
class COwnedSharedFile : public CSharedFile {
public:
    // The handle is kept apart so the destructor can free the block once Close has stopped the
    // file's use of it.
    explicit COwnedSharedFile(HGLOBAL hGlobal) : m_hOwned(hGlobal) { SetHandle(hGlobal, FALSE); }
    ~COwnedSharedFile() override {
        Close();
        ::GlobalFree(m_hOwned);
    }

private:
    HGLOBAL m_hOwned;
};
}  // namespace

COleDataObject::COleDataObject() : m_lpDataObject(nullptr), m_lpEnumerator(nullptr), m_bAutoRelease(TRUE) {}

COleDataObject::~COleDataObject() { Release(); }

// Release comes first, so the previous object and its enumerator are dropped. With bAutoRelease
// FALSE the new pointer is borrowed and never released here.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

// The caller takes over the data object's reference, even under auto release; the enumerator is
// released here because it belongs to the wrapper.
LPDATAOBJECT COleDataObject::Detach() {
    if (m_lpEnumerator != nullptr) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    LPDATAOBJECT lpDataObject = m_lpDataObject;
    m_lpDataObject = nullptr;
    return lpDataObject;
}

void COleDataObject::Release() {
    if (m_lpEnumerator != nullptr) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject != nullptr && m_bAutoRelease)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

BOOL COleDataObject::AttachClipboard() {
    LPDATAOBJECT lpDataObject = nullptr;
    // OleGetClipboard hands over a reference, which this wrapper then owns through auto release.
    if (FAILED(::OleGetClipboard(&lpDataObject)) || lpDataObject == nullptr)
        return FALSE;
    Attach(lpDataObject, TRUE);
    return TRUE;
}

// With bAddRef TRUE the caller must release the pointer; otherwise it is borrowed and valid only
// while attached.
LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef) {
    if (bAddRef && m_lpDataObject != nullptr)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC formatEtc = FormatEtcFor(cfFormat, lpFormatEtc);
    // Only S_OK counts as available; S_FALSE and errors both give FALSE.
    return m_lpDataObject->QueryGetData(&formatEtc) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
    // The medium is zeroed on every failure, so a caller may always pass it to ReleaseStgMedium.
    ZeroMemory(lpStgMedium, sizeof(*lpStgMedium));
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC formatEtc = FormatEtcFor(cfFormat, lpFormatEtc);
    if (FAILED(m_lpDataObject->GetData(&formatEtc, lpStgMedium))) {
        ZeroMemory(lpStgMedium, sizeof(*lpStgMedium));
        return FALSE;
    }
    return TRUE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    FORMATETC formatEtc = FormatEtcFor(cfFormat, lpFormatEtc);
    // The request is narrowed to a global block so the source offers no other medium.
    formatEtc.tymed = TYMED_HGLOBAL;
    STGMEDIUM stgMedium;
    if (!GetData(cfFormat, &stgMedium, &formatEtc))
        return nullptr;
    // A source that returns another medium anyway has it released, and null is returned.
    if (stgMedium.tymed != TYMED_HGLOBAL) {
        ::ReleaseStgMedium(&stgMedium);
        return nullptr;
    }
    // With no pUnkForRelease the block was handed over outright, so it is returned without
    // copying.
    if (stgMedium.pUnkForRelease == nullptr)
        return stgMedium.hGlobal;
    // The block belongs to the source: the caller gets a copy.
    SIZE_T nSize = ::GlobalSize(stgMedium.hGlobal);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, nSize != 0 ? nSize : 1);
    if (hCopy != nullptr) {
        void* pSource = ::GlobalLock(stgMedium.hGlobal);
        void* pDest = ::GlobalLock(hCopy);
        if (pSource != nullptr && pDest != nullptr)
            std::memcpy(pDest, pSource, nSize);
        if (pSource != nullptr)
            ::GlobalUnlock(stgMedium.hGlobal);
        if (pDest != nullptr)
            ::GlobalUnlock(hCopy);
        // A failed lock gives null rather than a copy with unwritten contents.
        if (pSource == nullptr || pDest == nullptr) {
            ::GlobalFree(hCopy);
            hCopy = nullptr;
        }
    }
    ::ReleaseStgMedium(&stgMedium);
    return hCopy;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    FORMATETC formatEtc = FormatEtcFor(cfFormat, lpFormatEtc);
    HGLOBAL hGlobal = nullptr;
    // Only the media the FORMATETC allows are tried, the global block before the stream; the
    // default TYMED_ALL tries both.
    if (formatEtc.tymed & TYMED_HGLOBAL)
        hGlobal = GetGlobalData(cfFormat, &formatEtc);
    if (hGlobal == nullptr && (formatEtc.tymed & TYMED_ISTREAM)) {
        FORMATETC streamEtc = formatEtc;
        streamEtc.tymed = TYMED_ISTREAM;
        STGMEDIUM stgMedium;
        if (GetData(cfFormat, &stgMedium, &streamEtc)) {
            if (stgMedium.tymed == TYMED_ISTREAM && stgMedium.pstm != nullptr)
                hGlobal = StreamToGlobal(stgMedium.pstm);
            ::ReleaseStgMedium(&stgMedium);
        }
    }
    if (hGlobal == nullptr)
        return nullptr;
    // The caller deletes the returned file, and its destructor frees the block.
    return new COwnedSharedFile(hGlobal);
}

void COleDataObject::BeginEnumFormats() {
    if (m_lpEnumerator != nullptr) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject != nullptr)
        m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
    if (m_lpEnumerator == nullptr)
        return FALSE;
    ULONG nFetched = 0;
    // At the end of the list Next returns S_FALSE and no format is fetched.
    if (m_lpEnumerator->Next(1, lpFormatEtc, &nFetched) != S_OK || nFetched != 1)
        return FALSE;
    // The enumerator's target device belongs to the caller, who has no use for it.
    if (lpFormatEtc->ptd != nullptr) {
        ::CoTaskMemFree(lpFormatEtc->ptd);
        lpFormatEtc->ptd = nullptr;
    }
    return TRUE;
}
