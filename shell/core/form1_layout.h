#pragma once

// Form1's layout, which both front ends draw: pixels at 96 dots per inch.
// The form was laid out in twips, 15 to a pixel; every value divides evenly.
namespace form1_layout {

struct Box {
  int left;
  int top;
  int width;
  int height;
};

constexpr int kClientWidth = 672;            // 10080 twips
constexpr int kClientHeight = 268;           // 4020 twips
constexpr Box kRichTextBox1{0, 0, 673, 81};  // 10095 x 1215 twips at 0, 0
constexpr Box kText2{0, 80, 673, 185};       // 10095 x 2775 twips at 0, 1200

}  // namespace form1_layout
