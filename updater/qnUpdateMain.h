// What the program qnUpdate does with its command line, shared by the program and by the tests'
// own build of it (which adds its test hooks first).
#pragma once

// Answers --help, refuses any other argument (status 2), or runs the application object (which
// the program defines) and answers the dialog's exit status.
int QnUpdateMain(int argc, char** argv);
