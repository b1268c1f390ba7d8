// Resources that only the Wine test program carries (ids from 9000 up).
#pragma once
#define IDD_TEST_DIALOG 9001
#define IDB_TEST_BUTTON 9002
#define IDE_TEST_EDIT 9003
#define IDD_TEST_CHILD 9010
