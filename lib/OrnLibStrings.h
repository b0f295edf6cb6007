// Ids of the library's user texts in its string table (OrnLibStrings.rc).
#pragma once

#define IDS_ORN_FILE_DOESNT_EXIST 2001
#define IDS_ORN_DIRECTORY_DOESNT_EXIST 2002
