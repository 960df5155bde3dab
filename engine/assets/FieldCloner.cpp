/*
 * Copies field values by reflecting source and destination, pairing the visited fields and copying
 * each through its FieldType. References in the copy are then switched to the recorded clone of
 * their target. Every Map call must therefore come before CopyFields, since a target without a
 * recorded clone keeps its old reference.
 */
#include "engine/assets/FieldCloner.h"

#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {
namespace {

/// Collects the fields one Reflect call visits, in order.
class FieldList final : public Fields {
public:
    struct Entry {
        const char* name;
        void* value;
        const FieldType* type;
    };

    void Visit(const char* name, void* value, const FieldType& type) override {
        entries.push_back({name, value, &type});
    }

    // Both lists normally have the same order, so the entry at hint matches at once; the search
    // covers a Reflect that visits different fields depending on values. Types are compared by
    // address.
    const Entry* Find(const char* name, const FieldType& type, size_t hint) const {
        if (hint < entries.size() && entries[hint].type == &type &&
            std::strcmp(entries[hint].name, name) == 0) {
            return &entries[hint];
        }
        for (const Entry& e : entries) {
            if (e.type == &type && std::strcmp(e.name, name) == 0) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> entries;
};

/// Whether values of this type can hold a reference (so remapping must look inside).
bool MayHoldRef(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        // A struct counts without a look inside; at worst Remap walks it for nothing.
        case FieldKind::Struct:
            return true;
        case FieldKind::List:
            return MayHoldRef(*type.element);
        default:
            return false;
    }
}

/// Pairs the fields of two values of one reflected type by name and order.
template <class Fn>
void ForEachFieldPair(void* dst, void* src, void (*reflect)(void*, Fields&), Fn fn) {
    FieldList from;
    FieldList to;
    reflect(src, from);
    reflect(dst, to);
    // A destination field without a partner in the source keeps its value. The lists hold pointers
    // into both objects, which must stay in place meanwhile.
    for (size_t i = 0; i < to.entries.size(); ++i) {
        const FieldList::Entry& target = to.entries[i];
        if (const FieldList::Entry* source = from.Find(target.name, *target.type, i)) {
            fn(target.value, source->value, *target.type);
        }
    }
}

}  // namespace

Object* FieldCloner::CloneOf(const Object& source) const {
    const auto it = _clones.find(&source);
    return it == _clones.end() ? nullptr : it->second;
}

void FieldCloner::CopyFields(Component& source, Component& clone) const {
    ForEachFieldPair(
        &clone, &source, [](void* c, Fields& f) { static_cast<Component*>(c)->Reflect(f); },
        [this](void* dst, void* src, const FieldType& type) { CopyValue(dst, src, type); });
}

void FieldCloner::CopyValue(void* dst, void* src, const FieldType& type) const {
    if (type.copy) {
        type.copy(dst, src);
        // Only the copy is remapped, so the prototype keeps its own references.
        if (MayHoldRef(type)) Remap(dst, type);
        return;
    }
    // Types that cannot be copy-assigned as a whole are copied field by field.
    if (type.kind == FieldKind::Struct) {
        ForEachFieldPair(dst, src, type.reflect,
                         [this](void* d, void* s, const FieldType& t) { CopyValue(d, s, t); });
    } else if (type.kind == FieldKind::List) {
        const size_t count = type.size(src);
        // Emptying first gives fresh elements. Going straight from three to two would leave two
        // old ones, whose unpaired fields would keep stale values.
        type.resize(dst, 0);
        type.resize(dst, count);
        for (size_t i = 0; i < count; ++i)
            CopyValue(type.at(dst, i), type.at(src, i), *type.element);
    }
}

void FieldCloner::Remap(void* value, const FieldType& type) const {
    switch (type.kind) {
        case FieldKind::ObjectRef:
            if (Object* target = type.getRef(value)) {
                // A target outside the tree has no clone, so its reference stays as copied.
                if (Object* clone = CloneOf(*target)) type.setRef(value, clone);
            }
            break;
        case FieldKind::Struct: {
            FieldList fields;
            type.reflect(value, fields);
            // The entries point into value itself, so the change lands in place.
            for (const auto& e : fields.entries) {
                if (MayHoldRef(*e.type)) Remap(e.value, *e.type);
            }
            break;
        }
        case FieldKind::List:
            for (size_t i = 0, n = type.size(value); i < n; ++i)
                Remap(type.at(value, i), *type.element);
            break;
        default:
            break;
    }
}

}  // namespace eng
