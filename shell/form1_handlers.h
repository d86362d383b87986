#pragma once

#include <QString>
#include <QStringList>

class QTextEdit;
struct Form1Context;

// The window's event handlers. The window itself only passes its events on
// to them.

// Load: the title and the rule, in black.
void Form1_Load(QTextEdit& richTextBox1);

// File, Open: the dialog, then the decoding run unless it was cancelled.
void MenuFileOpen_Click(Form1Context& form);

// File, Exit: the program ends at once; a child program runs on.
void MenuFileExit_Click(Form1Context& form);

// The window closes: a run that waits for a program ends without a further
// step, and the program ends.
void Form1_Unload(Form1Context& form);

// The file of a drop that starts a run: the first dropped name, when its
// last three characters are "wav" in any case; otherwise "".
QString DroppedWavFile(const QStringList& droppedNames);

// Files dropped on the log or on the result box; both follow the same rules.
void RichTextBox1_OLEDragDrop(Form1Context& form, const QStringList& droppedNames);
void Text2_OLEDragDrop(Form1Context& form, const QStringList& droppedNames);
