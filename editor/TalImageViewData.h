#pragma once
// CTalImageViewData: the data of a thumbnail of the section image panel:
// the picture id of the picture the item shows, whether the item shows the
// picture's cached thumbnail already, and the state of the file (its size
// and time of writing) that thumbnail was read from.
#include "controls/KWListImagesView.h"
#include "framework/KWPictureCopy.h"

#include <cstdint>

class CTalImageViewData : public CKWImageViewData {
public:
    explicit CTalImageViewData(uint32_t pictureId) : m_pictureId(pictureId) {}
    uint32_t GetPictureId() const { return m_pictureId; }
    bool ShowsThumbnail() const { return m_showsThumbnail; }
    // True when the item shows a thumbnail read from the file in that state.
    bool ShowsFileAs(const KWFileStamp& stamp) const { return m_showsThumbnail && m_stamp == stamp; }
    void SetShownStamp(const KWFileStamp& stamp)
    {
        m_showsThumbnail = true;
        m_stamp = stamp;
    }

private:
    uint32_t m_pictureId;
    bool m_showsThumbnail = false;
    KWFileStamp m_stamp;
};
