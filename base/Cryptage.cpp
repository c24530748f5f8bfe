#include "Cryptage.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace {

uint32_t IterationsCourantes = IterationsMotDePasse;
constexpr std::size_t TailleSel = 4;
constexpr std::size_t TailleBlocSha = 64;

class HmacSha256 {
 public:
  explicit HmacSha256(std::string_view Cle) {
    QByteArray k(Cle.data(), static_cast<qsizetype>(Cle.size()));
    if (k.size() > static_cast<qsizetype>(TailleBlocSha)) k = QCryptographicHash::hash(k, QCryptographicHash::Sha256);
    k.resize(TailleBlocSha, '\0');
    Interne = k;
    Externe = k;
    for (qsizetype i = 0; i < k.size(); ++i) {
      Interne[i] = static_cast<char>(Interne[i] ^ 0x36);
      Externe[i] = static_cast<char>(Externe[i] ^ 0x5c);
    }
  }

  QByteArray Calculer(const QByteArray& Message) {
    Hash.reset();
    Hash.addData(Interne);
    Hash.addData(Message);
    QByteArray interieur = Hash.result();
    Hash.reset();
    Hash.addData(Externe);
    Hash.addData(interieur);
    return Hash.result();
  }

 private:
  QByteArray Interne, Externe;
  QCryptographicHash Hash{QCryptographicHash::Sha256};
};

std::string_view Couper(std::string_view MotDePasse) { return MotDePasse.substr(0, LongueurMaxMotDePasse); }

}  // namespace

void FixerIterationsMotDePasse(uint32_t Nombre) {
  IterationsCourantes = Nombre == 0 ? IterationsMotDePasse : Nombre;
}

uint32_t IterationsMotDePasseUtilisees() { return IterationsCourantes; }

std::string DeriverClePbkdf2(std::string_view MotDePasse, std::string_view Sel, uint32_t Iterations,
                             std::size_t Longueur) {
  HmacSha256 hmac(MotDePasse);
  std::string resultat;
  for (uint32_t bloc = 1; resultat.size() < Longueur; ++bloc) {
    QByteArray message(Sel.data(), static_cast<qsizetype>(Sel.size()));
    message.append(static_cast<char>(bloc >> 24)).append(static_cast<char>(bloc >> 16));
    message.append(static_cast<char>(bloc >> 8)).append(static_cast<char>(bloc));
    QByteArray u = hmac.Calculer(message);
    QByteArray t = u;
    for (uint32_t i = 1; i < Iterations; ++i) {
      u = hmac.Calculer(u);
      for (qsizetype j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
    }
    resultat.append(t.constData(), static_cast<std::size_t>(t.size()));
  }
  resultat.resize(Longueur);
  return resultat;
}

void CoderMotDePasse(std::string_view MotDePasse, TypeMotDePasseCode& Bloc) {
  uint32_t sel = QRandomGenerator::system()->generate();
  for (std::size_t i = 0; i < TailleSel; ++i) Bloc[i] = static_cast<uint8_t>(sel >> (8 * i));
  std::string cle = DeriverClePbkdf2(Couper(MotDePasse),
                                     std::string_view(reinterpret_cast<const char*>(Bloc.data()), TailleSel),
                                     IterationsCourantes, Bloc.size() - TailleSel);
  std::copy(cle.begin(), cle.end(), Bloc.begin() + TailleSel);
}

bool VerifierMotDePasse(std::string_view MotDePasse, const TypeMotDePasseCode& Bloc) {
  std::string cle = DeriverClePbkdf2(Couper(MotDePasse),
                                     std::string_view(reinterpret_cast<const char*>(Bloc.data()), TailleSel),
                                     IterationsCourantes, Bloc.size() - TailleSel);
  // Constant-time comparison.
  uint8_t difference = 0;
  for (std::size_t i = 0; i < cle.size(); ++i)
    difference |= static_cast<uint8_t>(static_cast<uint8_t>(cle[i]) ^ Bloc[TailleSel + i]);
  return difference == 0;
}
