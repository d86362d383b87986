#pragma once

struct Form1Context;

// The decoding run of the recording form.selectedFile: SoX, the demodulator
// and the decoder one after another in the current folder, each announced
// in the log, then one display line per line of beacon.txt in the result
// box. A step that fails is logged in red and the run goes on with the next.
void Decode_File(Form1Context& form);
