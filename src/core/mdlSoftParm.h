#pragma once
// The product identity of this edition, set once before anything else runs.

namespace core::mdlSoftParm {

// Software number 27, the maker and product texts and the program title; the
// title also becomes the title of every message box that names none.
void InitSoftInfo();

}  // namespace core::mdlSoftParm
