// Ids of the launcher's user texts in its string table.
#pragma once

#define IDS_PRODUCT_PATH_NOT_FOUND 1001
#define IDS_INSTALL_FOLDER_NOT_FOUND 1002
#define IDS_PRODUCT_FILE_NOT_FOUND 1003
#define IDS_PRODUCT_PATH_TOO_LONG 1004
