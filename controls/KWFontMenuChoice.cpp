/*
 * Holds the last font name and size chosen from the font menus, read and written only through
 * these functions.
 */
#include "controls/KWFontMenuChoice.h"

namespace {

CString& ChosenName()
{
    static CString s_name;
    return s_name;
}

int s_chosenSize = 0;

}  // namespace

const CString& GetChosenFontName()
{
    return ChosenName();
}

void SetChosenFontName(const CString& name)
{
    ChosenName() = name;
}

int GetChosenFontSize()
{
    return s_chosenSize;
}

void SetChosenFontSize(int size)
{
    // Sizes above kMaxFontSize are clamped to it; zero and negatives are stored unchanged.
    s_chosenSize = size > kMaxFontSize ? kMaxFontSize : size;
}
