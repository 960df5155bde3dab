// The raw text of a file under the asset folder (chunk documents and any other
// text the game parses itself). AssetRef<TextAsset> refers to one.
#pragma once

#include <string>

namespace eng {

class TextAsset {
public:
    TextAsset(std::string id, std::string name, std::string text)
        : _id(std::move(id)), _name(std::move(name)), _text(std::move(text)) {}

    const std::string& Id() const { return _id; }      ///< "levels/world1/Chunk_3"
    const std::string& Name() const { return _name; }  ///< The file stem: "Chunk_3".
    const std::string& Text() const { return _text; }  ///< The file's bytes, unchanged.

private:
    std::string _id;
    std::string _name;
    std::string _text;
};

}  // namespace eng
