// A look-up of a key the string table never had.
norv::WString Ask() { return norv::strings::get("quit_forever"); }
