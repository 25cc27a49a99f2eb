#pragma once
// CTalPictureNameSearch: the copy beside a report that the text of one of
// its "Image" elements names, where the report keeps copies of its pictures
// beside it and blanks stand before the name. A picture text is read with
// its white space removed at both ends: a blank before a name can be part of
// it only where a file or folder beside the report (the report itself
// among them) begins with one, which is looked for once in a load. Only
// there is it read otherwise. The writer puts a line break before the name
// and the end tag's TABs after it; a report or its picture folder may begin
// with blanks (" Trip.otd" keeps " Trip Images"), while an editor that lays
// the text out anew puts blanks of its own before the name. So the text
// gives several names, the trimmed one and one more for each blank before
// it (at most a path's length of them), and the first of these holds:
//   1. the name in the report's own picture folder, found or not;
//   2. in the writer's very layout (a line break, the name, TABs), the name
//      as written, where its folder exists;
//   3. where the report has no picture folder of its own, of the names
//      whose folder exists, the one with the fewest blanks taken for layout
//      among those outside the picture folder of another report (.otd)
//      beside it, else among all of them;
//   4. else the placeholder: in the writer's layout named as written, else
//      by the name with the most blanks taken whose folder is not there
//      (the trimmed name where the report has no picture folder), else by
//      one that names no file, outside another report's picture folder
//      where one does.
// Each folder and report name is looked for once in a load.
#include "platform/classlib/String.h"

#include <map>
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
    // Whether a file or folder beside the report begins with a blank: asked
    // of the disk once in a load.
    bool HasBlankNamesBeside();

private:
    // Whether the folder of that name (in lower case, without the blanks
    // that begin it) is beside the report with that many blanks before it,
    // or a report whose picture folder it is: asked of the disk once per
    // name in a load.
    bool IsFolder(int blanks, const std::wstring& folder);
    bool IsOtherReportsFolder(const std::wstring& folder);
    bool IsFile(const CString& name) const;

    CString m_folder;  // the report's folder, with its separator
    std::wstring m_report, m_ownFolder;  // in lower case
    std::map<std::wstring, std::vector<int>> m_folders;  // the blanks each is found with
    std::map<std::wstring, bool> m_reports;
    int m_blankNames = -1;  // not yet looked for
};
