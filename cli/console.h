// The console's side of the platform: the arguments, text written to the standard streams (UTF-8,
// or the console's own wide output when writing to a Windows console), and what a program started
// from the file manager does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tpd {

// The program's arguments without its name.
std::vector<std::u16string> Arguments(int argc, char** argv);

// One line each; flushed at once so that a caller reading a pipe sees every message in order.
void WriteOut(std::u16string_view line);
void WriteErr(std::u16string_view line);

// A folder or timetable file dropped onto the program in the file manager: on Windows its page
// opens in the program the user chose for web pages; elsewhere nothing is started, the console
// having said where the page is. False when the page could not be opened.
bool ShowPage(const std::u16string& path);
// Started in a console window of its own (from the file manager), the window closes with the
// program: on Windows this asks for Enter first, so that a message can be read. Elsewhere nothing.
void PauseIfOwnWindow();

}  // namespace tpd
