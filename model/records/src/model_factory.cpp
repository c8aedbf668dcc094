/*
 * Turns the class identifier of a stored record into the object that reads it. A model stream asks
 * its base class first, then the switch over the model's own identifiers, and last the loaders
 * registered at run time, so a registered loader is only reached for an identifier that the first
 * two did not answer. The loaders sit in one process-wide list that is touched only under its
 * mutex. Null comes back when nobody knows the identifier.
 */
#include "kursvang/model/model_factory.h"

#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/old_records.h"
#include "kursvang/model/person.h"
#include "kursvang/model/skat_linier.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/valuta.h"

#include <mutex>
#include <vector>

namespace kursvang {
namespace {

std::mutex loadersMutex;
// The list is built on the first call, so a registration made during static initialisation finds
// it ready. The function takes no lock itself: the caller must hold loadersMutex while it uses the
// reference.
std::vector<ModelLoader>& loaders() {
    static std::vector<ModelLoader> list;
    return list;
}

} // namespace

std::unique_ptr<TObjStrmBase> CreateModelObjById(std::uint16_t id, TStrmDskObj& strm) {
    switch (id) {
    case 9000:
        return LoadObject<TFrrBasis>(strm);
    case 9001:
        return LoadObject<TBusinessObjList>(strm);
    case 12700:
        return LoadObject<TPerson>(strm);
    case 13100:
        return LoadObject<TDriftsAnlagOld>(strm);
    case 13200:
        return LoadObject<TBevagelse>(strm);
    case 13300:
        return LoadObject<TBevagelseAktie>(strm);
    case 13400:
        return LoadObject<TBevagelseObligation>(strm);
    case 13500:
        return LoadObject<TBevagelseAnlagOld>(strm);
    case 13800:
        return LoadObject<TAarligOpl>(strm);
    case 13900:
        return LoadObject<TAarligOplAktie>(strm);
    case 14000:
        return LoadObject<TAarligOplObligation>(strm);
    case 14100:
        return LoadObject<TAarligOplAnlagOld>(strm);
    case 14600:
        return LoadObject<TAktieGranserAll>(strm);
    case 14700:
        return LoadObject<TGranseObj>(strm);
    case 14800:
        return LoadObject<TGransePrAktieObj>(strm);
    case 14900:
        return LoadObject<TFremFortUndSkudObj>(strm);
    case 15000:
        return LoadObject<TSingFremFUndSkudObj>(strm);
    case 15200:
        return LoadObject<TUUdnytUndSkudObj>(strm);
    case 15300:
        return LoadObject<TSingUudnytUndSkudObj>(strm);
    case 15400: // older files' sales records share the id of the unsaved sales-line holder
    case 15800:
        return LoadObject<TSalgsRecOld>(strm);
    case 15500:
        return LoadObject<TSalgsLinieObjOld>(strm);
    case 15600:
        return LoadObject<TSalgsObjOld>(strm);
    case 16100:
        return LoadObject<THeaderDatoObj>(strm);
    case 16200:
        return LoadObject<TSkatLinieObj>(strm);
    case 16300:
        return LoadObject<TOvfSkatObj>(strm);
    case 16400:
        return LoadObject<TOSkatObj>(strm);
    case 16600:
        return LoadObject<TFremFortUndSkudPersOld>(strm);
    case 16700:
        return LoadObject<TValuta>(strm);
    case 16800:
        return LoadObject<TAktieGranserPerson>(strm);
    case 16900:
        return LoadObject<TEjendomOld>(strm);
    case 17000:
        return LoadObject<TBevagelseEjendomOld>(strm);
    case 17100:
        return LoadObject<TAarligOplEjendomOld>(strm);
    case 17200:
        return LoadObject<TAnskafSumUdspecOld>(strm);
    case 17300:
        return LoadObject<TSpecAarligoplObjOld>(strm);
    case 17500:
        return LoadObject<TUndergruppeObj>(strm);
    case 17700:
        return LoadObject<TPeriodiseringObjOld>(strm);
    case 17900:
        return LoadObject<THuskTabObj>(strm);
    case 18000:
        return LoadObject<TModificeretLagerprincipKurser>(strm);
    case 18100:
        return LoadObject<TStatusSkifte>(strm);
    default:
        break;
    }
    // The loaders run from a copy with the mutex released. A loader that reads a nested record can
    // come back into this function through the stream, and std::mutex must not be locked twice by
    // the same thread.
    std::vector<ModelLoader> copy;
    {
        std::lock_guard lock(loadersMutex);
        copy = loaders();
    }
    for (const auto& loader : copy) {
        // Loaders are asked in the order of registration and the first object wins. They share one
        // stream, so a loader that declines must do so before it reads, or the next one starts at
        // the wrong place.
        if (auto obj = loader(id, strm)) {
            return obj;
        }
    }
    return nullptr;
}

// Entries are only appended. Of two loaders for the same identifier, the one registered first
// answers.
void RegisterModelLoader(ModelLoader loader) {
    std::lock_guard lock(loadersMutex);
    loaders().push_back(std::move(loader));
}

std::unique_ptr<TObjStrmBase> TModelStrmDskObj::CreateObjById(std::uint16_t id) {
    if (auto obj = TStrmDskObj::CreateObjById(id)) {
        return obj;
    }
    // Passing this stream on lets the records nested in the new object be created through the same
    // lookup.
    return CreateModelObjById(id, *this);
}

} // namespace kursvang
