// The identifiers of the dialog's resources and controls, shared by the resource script and the
// window code.
#pragma once

#define IDI_OSTRELCONV 1
#define IDD_FORM1 100

#define IDC_LABEL1 1001
#define IDC_LABEL2 1002
#define IDC_LABEL3 1003
#define IDC_LABEL4 1004
#define IDC_SWL 1005
#define IDC_EOSL 1006
#define IDC_IMAGE1 1007
#define IDC_POSDATA 1010
#define IDC_DPTDATA 1011
#define IDC_OUTDATA 1012
#define IDC_BUTTON1 1013
#define IDC_STATUS 1014
#define IDC_BUTTON2 1015
#define IDC_BUTTON3 1016
#define IDC_DRAFT 1017
#define IDC_SW 1018
#define IDC_EOS 1019
#define IDC_CB 1020
#define IDC_RESULTS_HEADING 1021
#define IDC_SUBFOLDERS 1022
#define IDC_RESULTS 1023
#define IDC_SAVE_REPORT 1024

#define IDM_COPY_STATUS 2001
#define IDM_CHOOSE_FOLDER 2002
#define IDM_SHOW_DETAIL 2003
#define IDM_COPY_ROW 2004
#define IDM_SAVE_REPORT 2005
