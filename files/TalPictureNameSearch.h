#pragma once
// CTalPictureNameSearch: the copy beside a report that the text of one of
// its "Image" elements names, where the report keeps copies of its pictures
// beside it and blanks stand before the name. The writer puts a line break
// before the name and the end tag's TABs after it; a report or its picture
// folder may begin with blanks (" Trip.otd" keeps " Trip Images"), while an
// editor that lays the text out anew puts blanks of its own before the name.
// So the text gives several names, the trimmed one and one more for each
// blank before it (at most a path's length of them), and the first of these
// holds:
//   1. the name in the report's own picture folder, found or not;
//   2. in the writer's very layout (a line break, the name, TABs), the name
//      as written, where its folder exists;
//   3. where the report has no picture folder of its own, of the names
//      whose folder exists, the one with the fewest blanks taken for layout
//      among those outside the picture folder of another report (.otd)
//      beside it, else among all of them;
//   4. else the name with the fewest blanks taken that names no file: the
//      placeholder (the trimmed name where the report has no folder).
// Where neither the report nor a folder beside it begins with a blank and
// the report has no picture folder, every rule gives the trimmed name.
// The report's folder is listed once, when a text first gives more than
// one name.
#include "platform/classlib/String.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CTalPictureNameSearch {
public:
    explicit CTalPictureNameSearch(const CString& documentPath);

    // The name the text gives, relative to the report's folder; refused
    // when every name it can give is a file outside the report's own
    // picture folder that the rules do not take (the placeholder then
    // stands for it, named so).
    CString Name(const CString& text, bool& refused);

private:
    void ListFolder();
    // A folder of that name (in lower case) is beside the report.
    bool HasFolder(const std::wstring& folder);
    // The folder of that name (in lower case) is another report's picture folder.
    bool IsOtherReportsFolder(const std::wstring& folder) const;
    bool IsFile(const CString& name) const;

    CString m_folder;  // the report's folder, with its separator
    std::wstring m_report, m_ownFolder;  // in lower case
    bool m_listed = false;
    // The folders beside the report, by their names without the blanks
    // that begin them (in lower case): how many blanks each begins with.
    std::map<std::wstring, std::vector<int>> m_folders;
    std::set<std::wstring> m_reports;  // the .otd files beside it, in lower case
};
