// Deferred deletion of scene-graph objects and the once-per-sync-point copy request.
#include "jasper/sync/DelayDeleteObject.h"

#include "jasper/Renderer.h"
#include "jasper/sync/SyncList.h"

namespace jasper::sync {

void DelayDeleteObject::deleteLater()
{
    DelayDeleteList* list = DelayDeleteList::getInstance();
    if (Renderer::getInstance() == nullptr || list == nullptr || (Renderer::isInFrame() && list->isFlushing())) {
        delete this;
        return;
    }
    list->add(this);
}

void CopySync::requestCopy()
{
    if (_queued)
        return;
    _queued = true;
    if (SyncList* list = SyncList::getInstance())
        list->push(this);
    else
        sync(); // no sync point to wait for: copy now
}

} // namespace jasper::sync
