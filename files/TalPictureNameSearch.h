#pragma once
// CTalPictureNameSearch: the copy beside a report that the text of one of
// its "Image" elements names, where the report keeps copies of its pictures
// beside it and blanks stand before the name. The writer puts a line break
// before the name and the end tag's TABs after it; a report or its picture
// folder may begin with blanks (" Trip.otd" keeps " Trip Images"), while an
// editor that lays the text out anew puts blanks of its own before the name.
// A text is read with its white space removed at both ends (trimmed), unless
// a folder beside the report, of the very name the text gives with some of
// its blanks, says otherwise:
//   1. the report's own picture folder is there, and the name read with
//      the blanks its name begins with (none for an ordinary report) names
//      it;
//   2. the text is the writer's very layout (a line break, the name, TABs)
//      and names, as written, a folder that begins with blanks and is there;
//   3. else the name with the fewest blanks whose folder is there: the
//      trimmed name wherever its folder is, else one that a report
//      beginning with blanks was copied or renamed from without its folder,
//      else its own picture folder where the text lost its blanks;
//   4. else the placeholder, named by the trimmed name.
// A name beginning with a blank that is not such a folder changes nothing.
// Each folder name is looked for once in a load.
#include "platform/classlib/String.h"

#include <map>
#include <string>
#include <vector>

class CTalPictureNameSearch {
public:
    explicit CTalPictureNameSearch(const CString& documentPath);

    // The name the text gives, relative to the report's folder.
    CString Name(const CString& text);

private:
    // Whether the folder of that name (in lower case, without the blanks
    // that begin it) is beside the report with that many blanks before it:
    // asked of the disk once per name in a load.
    bool IsFolder(int blanks, const std::wstring& folder);

    CString m_folder;  // the report's folder, with its separator
    std::wstring m_ownFolder;  // in lower case
    std::map<std::wstring, std::vector<int>> m_folders;  // the blanks each is found with
};
