// AssetRef<T>: an authored reference to another asset ("asset:templates/fx/Hit"
// in JSON). T is GameObject for templates, or a configuration type. Assets live
// as long as the asset database, so the pointer is stable once resolved.
#pragma once

#include <string>

namespace eng {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string id, T* asset) : _id(std::move(id)), _asset(asset) {}

    const std::string& Id() const { return _id; }
    T* Get() const { return _asset; }
    T* operator->() const { return _asset; }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }

private:
    std::string _id;
    T* _asset = nullptr;
};

}  // namespace eng
