/*
 * COleDataSource keeps a cache of formats. Each entry holds either a stored medium or a TYMED_NULL
 * medium that marks data rendered on demand. The nested XDataObject exposes the cache as
 * IDataObject: stored media are copied to each caller, and on-demand ones go through OnRenderData,
 * which tries OnRenderGlobalData and then OnRenderFileData. The object's count starts at 1; each
 * interface AddRef and Release goes to InternalAddRef and InternalRelease, and the object deletes
 * itself when the count reaches zero. DoDragDrop and SetClipboard give OLE that same interface.
 */
#include "platform/classlib/OleDataSource.h"

#include "platform/classlib/Exception.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/OleDropSource.h"
#include "platform/classlib/UserWait.h"
#include "platform/classlib/Wnd.h"

#include <shlobj.h>

#include <cstring>

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {
FORMATETC MakeFormatEtc(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD tymedDefault) {
    FORMATETC formatEtc;
    if (lpFormatEtc != nullptr) {
        formatEtc = *lpFormatEtc;
        formatEtc.cfFormat = cfFormat;
        // Requests may still carry a target device, but Lookup never compares it.
        formatEtc.ptd = nullptr;  // target devices are not kept
    } else {
        formatEtc.cfFormat = cfFormat;
        formatEtc.ptd = nullptr;
        formatEtc.dwAspect = DVASPECT_CONTENT;
        formatEtc.lindex = -1;
        formatEtc.tymed = tymedDefault;
    }
    return formatEtc;
}

// A copy of the whole block is made; an empty block still gets one byte so that null means
// failure.
HGLOBAL CopyGlobal(HGLOBAL hSource) {
    SIZE_T nSize = ::GlobalSize(hSource);
    HGLOBAL hDest = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, nSize != 0 ? nSize : 1);
    if (hDest == nullptr)
        return nullptr;
    void* pSource = ::GlobalLock(hSource);
    void* pDest = ::GlobalLock(hDest);
    if (pSource == nullptr || pDest == nullptr) {
        if (pSource != nullptr)
            ::GlobalUnlock(hSource);
        if (pDest != nullptr)
            ::GlobalUnlock(hDest);
        ::GlobalFree(hDest);
        return nullptr;
    }
    std::memcpy(pDest, pSource, nSize);
    ::GlobalUnlock(hSource);
    ::GlobalUnlock(hDest);
    return hDest;
}
}  // namespace

// Gives lpDest a medium the receiver owns outright. Global blocks are copied byte for byte, and
// metafiles and GDI objects are copied through OleDuplicateData. Streams and storages are shared
// with an added reference. With pUnkForRelease null, the receiver's ReleaseStgMedium frees or
// releases the copy.
BOOL AfxCopyStgMedium(CLIPFORMAT cfFormat, LPSTGMEDIUM lpDest, const STGMEDIUM* lpSource) {
    ZeroMemory(lpDest, sizeof(*lpDest));
    switch (lpSource->tymed) {
    case TYMED_HGLOBAL:
        lpDest->hGlobal = CopyGlobal(lpSource->hGlobal);
        if (lpDest->hGlobal == nullptr)
            return FALSE;
        break;
    case TYMED_ENHMF:
    case TYMED_MFPICT:
    case TYMED_GDI:
        lpDest->hGlobal = static_cast<HGLOBAL>(::OleDuplicateData(lpSource->hGlobal, cfFormat, 0));
        if (lpDest->hGlobal == nullptr)
            return FALSE;
        break;
    case TYMED_ISTREAM:
    case TYMED_ISTORAGE:
        // The receiver releases its own reference.
        lpDest->pstm = lpSource->pstm;
        if (lpDest->pstm != nullptr)
            lpDest->pstm->AddRef();
        break;
    default:
        // Other media, TYMED_FILE and TYMED_NULL among them, are not copied.
        return FALSE;
    }
    lpDest->tymed = lpSource->tymed;
    lpDest->pUnkForRelease = nullptr;
    return TRUE;
}

// The creator holds the first reference and gives it up through the interface's Release or
// InternalRelease.
COleDataSource::COleDataSource() : m_dwRef(1) { m_xDataObject.m_pThis = this; }

COleDataSource::~COleDataSource() { Empty(); }

// Entries rendered on demand hold TYMED_NULL and have nothing to release.
void COleDataSource::Empty() {
    for (CacheEntry& entry : m_cache) {
        if (entry.stgMedium.tymed != TYMED_NULL)
            ::ReleaseStgMedium(&entry.stgMedium);
    }
    m_cache.clear();
}

// Entries are keyed by format, aspect and index. Caching the same key again releases the old
// medium and keeps the new one, so two CacheGlobalData calls for one format leave only the second
// block. The cache owns every medium given to it.
void COleDataSource::AddEntry(const FORMATETC& formatEtc, const STGMEDIUM& stgMedium) {
    for (CacheEntry& entry : m_cache) {
        if (entry.formatEtc.cfFormat == formatEtc.cfFormat && entry.formatEtc.dwAspect == formatEtc.dwAspect &&
            entry.formatEtc.lindex == formatEtc.lindex) {
            if (entry.stgMedium.tymed != TYMED_NULL)
                ::ReleaseStgMedium(&entry.stgMedium);
            entry.formatEtc = formatEtc;
            entry.stgMedium = stgMedium;
            return;
        }
    }
    m_cache.push_back(CacheEntry{formatEtc, stgMedium});
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
    STGMEDIUM stgMedium;
    ZeroMemory(&stgMedium, sizeof(stgMedium));
    stgMedium.tymed = TYMED_HGLOBAL;
    stgMedium.hGlobal = hGlobal;
    FORMATETC formatEtc = MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
    // The entry offers only a global block, whatever medium the caller's FORMATETC named.
    formatEtc.tymed = TYMED_HGLOBAL;
    AddEntry(formatEtc, stgMedium);
}

void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
    FORMATETC formatEtc = MakeFormatEtc(cfFormat, lpFormatEtc, lpStgMedium->tymed);
    formatEtc.tymed = lpStgMedium->tymed;
    AddEntry(formatEtc, *lpStgMedium);
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    STGMEDIUM stgMedium;
    ZeroMemory(&stgMedium, sizeof(stgMedium));
    // Without a caller's FORMATETC the entry is offered as a global block; otherwise the caller's
    // media are kept.
    AddEntry(MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_HGLOBAL), stgMedium);
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    STGMEDIUM stgMedium;
    ZeroMemory(&stgMedium, sizeof(stgMedium));
    FORMATETC formatEtc = MakeFormatEtc(cfFormat, lpFormatEtc, TYMED_ISTREAM | TYMED_HGLOBAL);
    // A file rendering can be delivered either as a global block or as a stream, so both are
    // always offered.
    formatEtc.tymed |= TYMED_ISTREAM | TYMED_HGLOBAL;
    AddEntry(formatEtc, stgMedium);
}

// Returns the first entry with the same format and aspect that shares at least one medium with the
// request. Its index must match unless either side is -1, so a request for index 2 matches an
// entry cached with -1.
COleDataSource::CacheEntry* COleDataSource::Lookup(const FORMATETC* lpFormatEtc) {
    for (CacheEntry& entry : m_cache) {
        if (entry.formatEtc.cfFormat != lpFormatEtc->cfFormat || (entry.formatEtc.tymed & lpFormatEtc->tymed) == 0)
            continue;
        if (entry.formatEtc.dwAspect != lpFormatEtc->dwAspect)
            continue;
        if (entry.formatEtc.lindex != -1 && lpFormatEtc->lindex != -1 && entry.formatEtc.lindex != lpFormatEtc->lindex)
            continue;
        return &entry;
    }
    return nullptr;
}

LPDATAOBJECT COleDataSource::GetDataObject(BOOL bAddRef) {
    // The interface lives inside this object; without bAddRef the pointer is borrowed.
    if (bAddRef)
        InternalAddRef();
    return &m_xDataObject;
}

DWORD COleDataSource::InternalAddRef() { return static_cast<DWORD>(::InterlockedIncrement(&m_dwRef)); }

DWORD COleDataSource::InternalRelease() {
    LONG nRef = ::InterlockedDecrement(&m_dwRef);
    // The final release deletes the object, so no member may be touched after OnFinalRelease.
    if (nRef == 0)
        OnFinalRelease();
    return static_cast<DWORD>(nRef);
}

void COleDataSource::OnFinalRelease() { delete this; }

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource) {
    COleDropSource dropSourceDefault;
    if (pDropSource == nullptr)
        pDropSource = &dropSourceDefault;
    POINT ptCursor;
    ::GetCursorPos(&ptCursor);
    if (lpRectStartDrag != nullptr) {
        pDropSource->m_rectStartDrag = *lpRectStartDrag;
    } else {
        // The default start rectangle is a square around the cursor: a minimum distance of 2 at
        // (100,100) gives (98,98)–(103,103).
        int nDist = static_cast<int>(COleDropSource::nDragMinDist);
        pDropSource->m_rectStartDrag.SetRect(ptCursor.x - nDist, ptCursor.y - nDist, ptCursor.x + nDist + 1,
                                             ptCursor.y + nDist + 1);
    }
    CWnd* pWnd = CWnd::GetFocus();
    if (pWnd == nullptr)
        pWnd = CWnd::GetActiveWindow();
    // A drag needs a focus window or an active window, and the drop source may refuse to start it.
    if (pWnd == nullptr || !pDropSource->OnBeginDrag(pWnd))
        return DROPEFFECT_NONE;
    // The data object must live through the loop even when the target lets go of it.
    InternalAddRef();
    DWORD dwResultEffect = DROPEFFECT_NONE;
    // While OLE runs its drag loop, frame closes are refused.
    CUserWait wait;
    HRESULT hr = ::DoDragDrop(&m_xDataObject, pDropSource->GetDropSource(), dwEffects, &dwResultEffect);
    InternalRelease();
    // A cancelled drag or an error reports no effect, whatever the target last set.
    if (hr != DRAGDROP_S_DROP)
        return DROPEFFECT_NONE;
    return dwResultEffect;
}

// OleSetClipboard takes its own reference through AddRef, so the clipboard keeps the object alive.
BOOL COleDataSource::SetClipboard() { return SUCCEEDED(::OleSetClipboard(&m_xDataObject)); }

BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) {
    // A global rendering is tried first and used only when it returns a non-null block.
    if (lpFormatEtc->tymed & TYMED_HGLOBAL) {
        HGLOBAL hGlobal = nullptr;
        if (OnRenderGlobalData(lpFormatEtc, &hGlobal) && hGlobal != nullptr) {
            lpStgMedium->tymed = TYMED_HGLOBAL;
            lpStgMedium->hGlobal = hGlobal;
            lpStgMedium->pUnkForRelease = nullptr;
            return TRUE;
        }
    }
    if (lpFormatEtc->tymed & (TYMED_HGLOBAL | TYMED_ISTREAM)) {
        CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE);
        if (!OnRenderFileData(lpFormatEtc, &file))
            return FALSE;
        // The file's block is detached so it outlives the file when the function returns.
        HGLOBAL hGlobal = file.Detach();
        if (hGlobal == nullptr)
            return FALSE;
        if (lpFormatEtc->tymed & TYMED_HGLOBAL) {
            lpStgMedium->tymed = TYMED_HGLOBAL;
            lpStgMedium->hGlobal = hGlobal;
            lpStgMedium->pUnkForRelease = nullptr;
            return TRUE;
        }
        IStream* pStream = nullptr;
        // With the TRUE argument the stream frees the block on its final release; on failure the
        // block is still ours and is freed here.
        if (FAILED(::CreateStreamOnHGlobal(hGlobal, TRUE, &pStream))) {
            ::GlobalFree(hGlobal);
            return FALSE;
        }
        lpStgMedium->tymed = TYMED_ISTREAM;
        lpStgMedium->pstm = pStream;
        lpStgMedium->pUnkForRelease = nullptr;
        return TRUE;
    }
    return FALSE;
}

// These defaults render and accept nothing, so entries rendered on demand produce no data unless
// they are overridden.
BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*) { return FALSE; }

BOOL COleDataSource::OnSetData(LPFORMATETC, LPSTGMEDIUM, BOOL) { return FALSE; }

// IDataObject. No C++ exception leaves these.

STDMETHODIMP COleDataSource::XDataObject::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
        *ppv = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleDataSource::XDataObject::AddRef() { return m_pThis->InternalAddRef(); }

STDMETHODIMP_(ULONG) COleDataSource::XDataObject::Release() { return m_pThis->InternalRelease(); }

STDMETHODIMP COleDataSource::XDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) {
    if (pformatetcIn == nullptr || pmedium == nullptr)
        return E_INVALIDARG;
    ZeroMemory(pmedium, sizeof(*pmedium));
    try {
        CacheEntry* pEntry = m_pThis->Lookup(pformatetcIn);
        if (pEntry == nullptr)
            return DV_E_FORMATETC;
        if (pEntry->stgMedium.tymed != TYMED_NULL)
            return AfxCopyStgMedium(pformatetcIn->cfFormat, pmedium, &pEntry->stgMedium) ? S_OK : E_OUTOFMEMORY;
        FORMATETC formatEtc = *pformatetcIn;
        // The render is asked only for media that both the request and the entry allow: a request
        // for a global block or a stream, against an entry from DelayRenderData without a
        // FORMATETC, is rendered as a global block only.
        formatEtc.tymed &= pEntry->formatEtc.tymed;
        if (m_pThis->OnRenderData(&formatEtc, pmedium))
            return S_OK;
        // A failed render leaves no half-filled medium behind.
        ZeroMemory(pmedium, sizeof(*pmedium));
        return DV_E_FORMATETC;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // Any exception becomes E_UNEXPECTED, because none may cross the COM call.
    return E_UNEXPECTED;
}

STDMETHODIMP COleDataSource::XDataObject::GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) {
    if (pformatetc == nullptr || pmedium == nullptr)
        return E_INVALIDARG;
    try {
        // Only a global block given by the caller is filled.
        if (pmedium->tymed != TYMED_HGLOBAL || pmedium->hGlobal == nullptr)
            return DATA_E_FORMATETC;
        CacheEntry* pEntry = m_pThis->Lookup(pformatetc);
        if (pEntry == nullptr)
            return DV_E_FORMATETC;
        if (pEntry->stgMedium.tymed == TYMED_HGLOBAL) {
            SIZE_T nSize = ::GlobalSize(pEntry->stgMedium.hGlobal);
            // A stored block larger than the caller's is refused: a 100-byte entry does not go
            // into a 64-byte block.
            if (::GlobalSize(pmedium->hGlobal) < nSize)
                return STG_E_MEDIUMFULL;
            void* pSource = ::GlobalLock(pEntry->stgMedium.hGlobal);
            void* pDest = ::GlobalLock(pmedium->hGlobal);
            if (pSource != nullptr && pDest != nullptr)
                std::memcpy(pDest, pSource, nSize);
            if (pSource != nullptr)
                ::GlobalUnlock(pEntry->stgMedium.hGlobal);
            if (pDest != nullptr)
                ::GlobalUnlock(pmedium->hGlobal);
            return pSource != nullptr && pDest != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        // Other stored media cannot be written into a caller's block.
        if (pEntry->stgMedium.tymed != TYMED_NULL)
            return DATA_E_FORMATETC;
        FORMATETC formatEtc = *pformatetc;
        formatEtc.tymed = TYMED_HGLOBAL;
        HGLOBAL hGlobal = pmedium->hGlobal;
        // The override is given the caller's handle and succeeds only if that same handle is still
        // there afterwards, which means it wrote in place.
        return m_pThis->OnRenderGlobalData(&formatEtc, &hGlobal) && hGlobal == pmedium->hGlobal ? S_OK
                                                                                                 : DATA_E_FORMATETC;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return E_UNEXPECTED;
}

STDMETHODIMP COleDataSource::XDataObject::QueryGetData(FORMATETC* pformatetc) {
    if (pformatetc == nullptr)
        return E_INVALIDARG;
    return m_pThis->Lookup(pformatetc) != nullptr ? S_OK : DV_E_FORMATETC;
}

// Every format is reported as its own canonical form.
STDMETHODIMP COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pformatetcOut) {
    if (pformatetcOut != nullptr)
        pformatetcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) {
    if (pformatetc == nullptr || pmedium == nullptr)
        return E_INVALIDARG;
    try {
        // Without an override, SetData reports E_NOTIMPL.
        return m_pThis->OnSetData(pformatetc, pmedium, fRelease) ? S_OK : E_NOTIMPL;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return E_UNEXPECTED;
}

STDMETHODIMP COleDataSource::XDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) {
    if (ppenumFormatEtc == nullptr)
        return E_INVALIDARG;
    *ppenumFormatEtc = nullptr;
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    try {
        // The list includes entries rendered on demand. A failed allocation while building it ends
        // as E_OUTOFMEMORY.
        std::vector<FORMATETC> formats;
        for (const CacheEntry& entry : m_pThis->m_cache)
            formats.push_back(entry.formatEtc);
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.empty() ? nullptr : formats.data(),
                                       ppenumFormatEtc);
    } catch (...) {
    }
    return E_OUTOFMEMORY;
}

STDMETHODIMP COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    // No advise connections are kept, so all three advise methods refuse.
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

STDMETHODIMP COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
