#include "Engine/TypeRegistry.h"

#include "Engine/Component.h"
#include "Engine/SceneLink.h"

namespace vt {

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
  for (const auto& o : operations)
    if (o.name == operationName) return &o;
  return nullptr;
}

Json TypeInfo::DumpFields(const Component& c) const {
  Json out = Json::object();
  for (const auto& f : fields) out[f.name] = f.get(c);
  return out;
}

TypeInfo& TypeRegistry::Insert(std::string name, std::type_index type,
                               std::function<std::unique_ptr<Component>()> create) {
  // A type name stands for one class: data naming it must always build the same thing.
  if (auto taken = byName_.find(name); taken != byName_.end() && taken->second->type != type)
    throw TypeNameTaken("the type name \"" + name +
                        "\" is taken by another class; a second class cannot register under it");
  // Registering a class twice starts its description afresh, so Register functions may run
  // more than once (each test may set up the registry).
  if (auto it = byType_.find(type); it != byType_.end()) {
    TypeInfo& info = *it->second;
    // Under a new name, the old one is free again.
    byName_.erase(info.name);
    info.name = name;
    info.fields.clear();
    info.operations.clear();
    info.links.clear();
    info.create = std::move(create);
    byName_[name] = &info;
    return info;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->create = std::move(create);
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[std::move(name)] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::string ComponentTypeName(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  return info ? info->name : std::string("component of that type");
}

}  // namespace vt
