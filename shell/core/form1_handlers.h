#pragma once

#include <string>
#include <vector>

struct Form1Context;

// The window's event handlers. A front end passes each event of its window
// on to the handler of the same name and does nothing else with it.

// Load: the title and the rule, in black.
void Form1_Load(Form1Context& form);

// File, Open: the dialog, then the decoding run unless it was cancelled.
// Ignored while a run is in progress.
void MenuFileOpen_Click(Form1Context& form);

// File, Exit: the program ends at once; a child program runs on.
void MenuFileExit_Click(Form1Context& form);

// The window closes: a run that waits for a program ends without a further
// step, and nothing touches the window any more. The front end lets the
// window close and the program end as it does without a run.
void Form1_Unload(Form1Context& form);

// The file of a drop that starts a run: the first dropped name, when its
// last three characters are "wav" in any case; otherwise "".
std::u16string DroppedWavFile(const std::vector<std::u16string>& droppedNames);

// Files dropped on the log or on the result box, as full paths; both boxes
// follow the same rules. Ignored while a run is in progress.
void RichTextBox1_OLEDragDrop(Form1Context& form, const std::vector<std::u16string>& droppedNames);
void Text2_OLEDragDrop(Form1Context& form, const std::vector<std::u16string>& droppedNames);

// The recordings named on the program's command line, as full paths, once
// the window shows: they count as a drop of the same names would.
void Form1_CommandLine(Form1Context& form, const std::vector<std::u16string>& names);
