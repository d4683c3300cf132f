// Control identifiers of the settings window, shared by its dialog template
// and its code.
#pragma once

#define IDI_PROGRAM 1
#define IDD_SETTINGS 100
#define IDC_PLAYER_FOLDER 101
#define IDC_PLAYER_BROWSE 102
#define IDC_LABEL 103
#define IDC_LOCATION 104
#define IDC_PATH 105
#define IDC_PATH_BROWSE 106
#define IDC_ROOT 107
#define IDC_FOLDER 108
#define IDC_SHOW 109
#define IDC_WARNINGS 110
#define IDC_TRY 111
#define IDC_SAVE_ADMIN 112
#define IDC_MOVE_ASIDE 113
#define IDC_FILE 114
#define IDC_LABEL_NAME 115
#define IDC_LOCATION_NAME 116
#define IDC_PATH_NAME 117
#define IDC_SHOW_NAME 118
#define IDC_FILE_NAME 119
#define IDC_PLAYER_FOLDER_NAME 120
#define IDC_COMMAND_GROUP 121
#define IDC_EXPLORER_GROUP 122
#define IDC_WARNINGS_NAME 123
