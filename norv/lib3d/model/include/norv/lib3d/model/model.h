#pragma once
// The mesh of one model file as named streams of numbers, with the smallest
// sphere around its vertices. Shared through a cache by resource name: every
// node naming the file uses one Model. Making it asks the background loader
// for the file's bytes; load, run by the realisation pump on the main
// thread, decodes them once they have arrived. Main thread only.

#include <map>
#include <memory>

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/material/rep_cache.h"
#include "norv/math/bounding_sphere.h"
#include "norv/resource/active_multithreaded.h"

namespace norv::lib3d::model {

// The stream names, made once.
struct Streams {
    static const Atom& positions();
    static const Atom& normals();
    static const Atom& uv0();
    static const Atom& diffuses();
    static const Atom& indices();
    static const Atom& face_normals();
    static const Atom& u_tangents();
    static const Atom& v_tangents();
    static const Atom& uv1();
    static const Atom& weights(int k);
    static const Atom& joints(int k);
};

class Model {
public:
    // Queues the file with the background loader.
    explicit Model(const FilesystemString& name);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // An absent stream is empty.
    const SimpleArray<float>& get_float_stream(const Atom& name) const;
    const SimpleArray<int>& get_int_stream(const Atom& name) const;
    void set_float_stream(const Atom& name, const SimpleArray<float>& values);
    void set_int_stream(const Atom& name, const SimpleArray<int>& values);

    // Nothing until the loader is done with the file. Then the five streams
    // of the file and its sphere, and the model counts as loaded for good. A
    // missing file, or one that does not read as a model file, loads as an
    // empty model with one log line naming it.
    void load(const FilesystemString& name);
    bool is_loaded() const { return loaded_; }
    // The realisation pumps' name for it.
    bool is_realised() const { return loaded_; }

    const FilesystemString& get_name() const { return name_; }
    const math::BoundingSphere& get_bounding_sphere() const { return bounding_sphere_; }

private:
    bool loaded_ = false;
    std::map<Atom, SimpleArray<float>> float_streams_;
    std::map<Atom, SimpleArray<int>> int_streams_;
    FilesystemString name_;
    math::BoundingSphere bounding_sphere_;
    const SimpleArray<float> empty_floats_;
    const SimpleArray<int> empty_ints_;
    std::unique_ptr<resource::ActiveMultithreadedLoader::Request> request_;
};

using ModelCache = material::RepCache<FilesystemString, Model>;

// A node's hold on one cached object: held or not, copies hold it too.
template <class Cache>
class CacheHandle {
public:
    CacheHandle() = default;
    CacheHandle(const CacheHandle& other) : item_(other.item_)
    {
        if (item_ != nullptr)
            ++item_->second.uses;
    }
    CacheHandle& operator=(const CacheHandle&) = delete;
    ~CacheHandle() { release(); }

    void acquire(const FilesystemString& name)
    {
        release();
        item_ = Cache::acquire(name);
    }
    void release()
    {
        if (item_ != nullptr)
            Cache::release(std::exchange(item_, nullptr));
    }

    bool is_held() const { return item_ != nullptr; }
    // Null while not held.
    auto* get() const { return item_ != nullptr ? item_->second.rep.get() : nullptr; }
    // While held.
    const FilesystemString& get_name() const { return item_->first; }
    int get_uses() const { return item_->second.uses; }

private:
    typename Cache::Item* item_ = nullptr;
};

using ModelDataHandle = CacheHandle<ModelCache>;

} // namespace norv::lib3d::model
