#pragma once
// CTalChangesSeen: the pictures whose files one view's look found of another
// state than what was kept, gathered on whichever thread looked (the gallery,
// a report's panel or its loading thread, the wizard) and handed to the main
// window in one message, so that every other view shows them as the files
// now are without a look of its own.
#include "framework/KWPictureCopy.h"

#include <windows.h>

#include <cstdint>
#include <map>

class CTalChangesSeen {
public:
    // The main window's message that the gathered changes wait.
    static constexpr UINT kMessage = WM_APP + 0x122;

    // The window told, or none (nothing is gathered then).
    static void Attach(HWND window);
    // Gathers one change; the first since the last Take posts kMessage.
    static void Note(uint32_t pictureId, const KWFileStamp& now);
    // The changes gathered, each picture with its file's stamp now.
    static std::map<uint32_t, KWFileStamp> Take();
};
