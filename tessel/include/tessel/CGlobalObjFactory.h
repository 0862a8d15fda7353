#pragma once

#include "tessel/CMutexLock.h"
#include "tessel/CObject.h"
#include "tessel/IMutexFactory.h"
#include "tessel/P.h"

#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace tessel {

// Makes a new T with its default constructor: the creator of singletons that need no set-up.
template <class T> P<T> createDefault() {
    return make<T>();
}

// The process-wide objects of one deliverable. Each is reached through an accessor whose
// key is the address of a function-local static byte:
//
//     P<CFoo>& getFoo() {
//         static char key;
//         return CGlobalObjFactory::access<CFoo>(&key, &createDefault<CFoo>);
//     }
//
// The first request of a key creates its object; `clear` destroys them newest first, so an
// object goes before the objects its creator fetched.
class CGlobalObjFactory : public CObject {
public:
    class IPtrHolder {
    public:
        virtual ~IPtrHolder() = default;
        virtual void destroy() = 0;
        // The address of the holder's P<T> cell; it never moves while the holder lives.
        virtual void* getObject() = 0;
    };

    template <class T> class CPtrHolderImpl : public IPtrHolder {
    public:
        explicit CPtrHolderImpl(P<T>&& object) : m_cell(new P<T>(std::move(object))) {}
        ~CPtrHolderImpl() override { delete m_cell; }
        void destroy() override { delete this; }
        void* getObject() override { return m_cell; }

    private:
        P<T>* m_cell;
    };

    template <class T> using Creator = P<T> (*)();

    CGlobalObjFactory();
    ~CGlobalObjFactory() override;
    CGlobalObjFactory(const CGlobalObjFactory&) = delete;
    CGlobalObjFactory& operator=(const CGlobalObjFactory&) = delete;

    // The deliverable's factory, made on the first call.
    static P<CGlobalObjFactory>& getInstance();

    // The accessor's body: the object's cell of the deliverable's factory.
    template <class T> static P<T>& access(const void* key, Creator<T> creator) {
        P<CGlobalObjFactory> factory = getInstance();
        return factory->getHolder<T>(key, creator);
    }

    // The cell of the object under `key`, created through `creator` on the first request.
    // No reference is added; keep a P<T> of your own to outlive `clear`.
    template <class T> P<T>& getHolder(const void* key, Creator<T> creator);

    // Destroys every object, newest first. The factory stays usable.
    void clear();

private:
    IPtrHolder* findHolder(const void* key);
    void addHolder(const void* key, IPtrHolder* holder);

    std::map<const void*, IPtrHolder*> m_holders;
    std::deque<std::pair<const void*, IPtrHolder*>> m_creationList;
    P<IMutexFactory> m_mutexFactory;
    P<IMutex> m_creationLock;
    P<IMutex> m_mapLock;
};

template <class T> P<T>& CGlobalObjFactory::getHolder(const void* key, Creator<T> creator) {
    {
        CMutexLock mapLock(m_mapLock);
        if (IPtrHolder* holder = findHolder(key))
            return *static_cast<P<T>*>(holder->getObject());
    }
    // Creators run under the creation lock alone; they may fetch other objects, which
    // takes the creation lock again on this thread.
    CMutexLock creationLock(m_creationLock);
    {
        CMutexLock mapLock(m_mapLock);
        if (IPtrHolder* holder = findHolder(key))
            return *static_cast<P<T>*>(holder->getObject());
    }
    std::unique_ptr<IPtrHolder> holder(new CPtrHolderImpl<T>(creator()));
    {
        CMutexLock mapLock(m_mapLock);
        addHolder(key, holder.get());
        return *static_cast<P<T>*>(holder.release()->getObject());
    }
}

} // namespace tessel
