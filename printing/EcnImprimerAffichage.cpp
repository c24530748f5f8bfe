/*
 * Decides what the print command opens for the area and resource list on screen, then opens it.
 * ImprimerAffichage reads the views, ChoisirImpression turns them with the tab and list into a
 * GenreImpression without side effects, and OuvrirImpression maps that kind to a settings dialog,
 * giving it a tag and, for several kinds, the request taken from the screens. The kind is settled
 * before the request is built, so a screen with nothing to print collects nothing. A new kind
 * needs a branch in both functions.
 */
#include "EcnImprimerAffichage.h"

#include "DemandeEcrans.h"
#include "EcnPrBul.h"
#include "EcnPrBulletinClient.h"
#include "EcnPrEle.h"
#include "EcnPrGraphe.h"
#include "EcnPrLst.h"
#include "EcnPrNot.h"
#include "EcnPrRel.h"
#include "EcnPrRes.h"
#include "EcnPrSer.h"
#include "EcnPrSim.h"
#include "KalPrChoix.h"
#include "KalPrRes.h"
#include "KalPrSim.h"
#include "SortieImpression.h"

#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "Interaction.h"
#include "KalShell.h"
#include "Traduc.h"

namespace {

// Values compared with ListeRessourceCourante as plain numbers. ChoisirImpression tests the range
// 1 to 5, so the subjects must stay first and the students last.
enum : uint8_t { ListeAucune = 0, ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

void NonDisponible() {
  AfficherMessage(true, Traduire("KalPrImpNonDisponible", QStringLiteral("Impression non disponible pour cet affichage.")),
                  QString(), GenreAlerte, Boutons({BoutonOK}));
}

class TImpressionProgramme : public TInterfaceImpression {
 public:
  // The :: reaches the free function; without it the method would call itself without end. That
  // function guards its own errors, while the graph below has to be wrapped here.
  void ImprimerAffichage() override { ::ImprimerAffichage(); }
  void AfficherImpressionGraphe() override { ImprimerSansRisque(::AfficherImpressionGraphe); }
};

}  // namespace

GenreImpression ChoisirImpression(uint8_t Onglet, uint8_t Liste, const EtatEcrans& Ecrans) {
  const bool ressource = Liste >= ListeMatieres && Liste <= ListeEleves;
  switch (Onglet) {
    case OngletRessources: {
      if (!ressource) return GenreImpression::Rien;
      // The subjects and teachers have no view flag and give Listes. Classes (3) with
      // VueListeClasses false give FichesEleves, with it true Listes.
      const bool fiches = (Liste == ListeClasses && !Ecrans.VueListeClasses) ||
                          (Liste == ListeGroupes && !Ecrans.VueListeGroupes) ||
                          (Liste == ListeEleves && !Ecrans.VueListeEleves);
      return fiches ? GenreImpression::FichesEleves : GenreImpression::Listes;
    }
    case OngletServices:
      // There is no test of ressource here: list 0 also gives Services, and the students alone are
      // turned away.
      return Liste == ListeEleves ? GenreImpression::Rien : GenreImpression::Services;
    case OngletNotes:
      if (!ressource || Liste == ListeEleves) return GenreImpression::Rien;
      if (!Ecrans.ReleveNotesAffiche) return GenreImpression::Notes;
      // Students and unknown lists have already left, so NonDisponible is reached for the subjects
      // alone.
      return Liste == ListeProfesseurs || Liste == ListeClasses || Liste == ListeGroupes ? GenreImpression::Releves
                                                                                         : GenreImpression::NonDisponible;
    case OngletResultats:
      // The simulation view prints the simulations whatever the list; its dialog depends on it.
      if (Ecrans.SimulationVisualisation && ressource && Liste != ListeEleves) return GenreImpression::Simulations;
      // Class and group tables (groups printed as themselves), teacher tables, and for the subjects
      // the table of the classes by subject.
      return ressource && Liste != ListeEleves ? GenreImpression::Resultats : GenreImpression::Rien;
    case OngletBulletins:
      // Tested first, since the classes would otherwise fall into Bulletins below.
      if (Liste == ListeClasses && Ecrans.AppreciationsAffichees) return GenreImpression::Appreciations;
      return Liste == ListeGroupes || Liste == ListeClasses || Liste == ListeEleves ? GenreImpression::Bulletins
                                                                                     : GenreImpression::Rien;
    default:
      return GenreImpression::Rien;
  }
}

int TagImpressionFichesEleves(uint8_t Liste) { return TagImpressionBulletins(Liste); }

// The default serves the subjects, and also a list without a case of its own: 5 gives 10.
// ChoisirImpression keeps such lists from getting here with Resultats or Simulations.
int TagImpressionResultats(uint8_t Liste) {
  switch (Liste) {
    case ListeProfesseurs: return 11;
    case ListeGroupes: return 12;
    case ListeClasses: return 13;
    default: return 10;
  }
}

int TagImpressionReleves(uint8_t Liste) { return Liste == ListeProfesseurs ? 11 : TagImpressionBulletins(Liste); }

int TagImpressionBulletins(uint8_t Liste) {
  switch (Liste) {
    case ListeGroupes: return 12;
    case ListeClasses: return 13;
    default: return 14;
  }
}

namespace {

void OuvrirImpression(GenreImpression Genre, const TDemandeImpression& Demande) {
  // The kind was chosen from ListeRessourceCourante, the tag is chosen from the request's list:
  // the two must agree, or the dialog opens with another list's tag.
  const uint8_t Liste = Demande.Liste;
  switch (Genre) {
    case GenreImpression::Listes: ParametrerImpressionListes(TagImpressionListes()); break;
    case GenreImpression::Bulletins: ParametrerImpressionBulletins(TagImpressionBulletins(Liste), Demande); break;
    case GenreImpression::Services: ParametrerImpressionServices(TagImpressionServices()); break;
    case GenreImpression::FichesEleves: ParametrerImpressionEleves(TagImpressionFichesEleves(Liste)); break;
    case GenreImpression::Resultats:
      ParametrerImpressionResultats(TagImpressionResultats(Liste), Demande,
                                    Liste == ListeProfesseurs ? ImprimerResultatsProfesseurs : ImprimerResultatsClasses);
      break;
    case GenreImpression::Releves: ParametrerImpressionReleves(TagImpressionReleves(Liste), Demande); break;
    case GenreImpression::Simulations:
      // The classes and groups have the simulations' settings, the subjects and teachers the results'.
      if (Liste == ListeClasses || Liste == ListeGroupes)
        ParametrerImpressionSimulations(TagImpressionResultats(Liste));
      else
        ParametrerImpressionResultats(TagImpressionResultats(Liste), Demande,
                                      [](const TDemandeImpression& Demande) { ImprimerSimulations(Demande); });
      break;
    case GenreImpression::Notes: ParametrerImpressionNotes(TagImpressionServices(), Demande); break;
    case GenreImpression::Appreciations: ParametrerImpressionAppreciations(TagImpressionBulletins(Liste), Demande); break;
    case GenreImpression::NonDisponible: NonDisponible(); break;
    case GenreImpression::Rien: break;
  }
}

}  // namespace

void ImprimerAffichage() {
  EtatEcrans e;
  InterfaceEcrans().LireEtatEcrans(e);
  const uint8_t liste = ListeRessourceCourante;
  const GenreImpression genre = ChoisirImpression(OngletCourant, liste, e);
  // Leaves without a message and without the refresh below.
  if (genre == GenreImpression::Rien) return;
  const TDemandeImpression demande = DemandeImpressionEcrans();
  // A print error ends the command with its message; the area is refreshed all the same.
  ImprimerSansRisque([genre, &demande] { OuvrirImpression(genre, demande); });
  RafraichirAffichage(false, 0);
}

// Built at the first call, and the same object at each later one; the caller gets a reference and
// must not delete it.
TInterfaceImpression& InterfaceImpressionProgramme() {
  static TImpressionProgramme Interface;
  return Interface;
}
