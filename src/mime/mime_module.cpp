// Mail messages and mboxes taken apart with GMime: the program's mail
// module, loaded on first use, so that a start never loads GMime and the
// libraries it pulls in.
#include <gmime/gmime.h>

#include <memory>
#include <optional>

#include "mail/mail_module.h"

namespace zunt {
namespace {

// GMime is set up once, on first use, and shut down at exit so that its
// caches are freed before the leak check.
struct GMimeLibrary {
  GMimeLibrary() { g_mime_init(); }
  ~GMimeLibrary() { g_mime_shutdown(); }
  GMimeLibrary(const GMimeLibrary&) = delete;
  GMimeLibrary& operator=(const GMimeLibrary&) = delete;
};

void UseGMime() { static GMimeLibrary library; }

struct ObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct OptionsFree {
  void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};
using OptionsPtr = std::unique_ptr<GMimeParserOptions, OptionsFree>;

struct CharFree {
  void operator()(char* text) const { g_free(text); }
};
using GCharPtr = std::unique_ptr<char, CharFree>;

// Nesting deeper than any real message is a crafted one: its rest is dropped.
constexpr int kDeepestPart = 32;

OptionsPtr NewOptions() {
  OptionsPtr options(g_mime_parser_options_new());
  // Raw 8-bit headers are read as UTF-8 when valid, else as Windows-1251.
  const char* fallback[] = {"UTF-8", "windows-1251", nullptr};
  g_mime_parser_options_set_fallback_charsets(options.get(), fallback);
  return options;
}

GObjectPtr<GMimeParser> NewParser(const QByteArray& bytes, GMimeFormat format) {
  GObjectPtr<GMimeStream> stream(
      g_mime_stream_mem_new_with_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  g_mime_parser_set_format(parser.get(), format);
  return parser;
}

QString FromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

QByteArray DecodedContent(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (!content) return {};
  GObjectPtr<GMimeStream> out(g_mime_stream_mem_new());
  // Writing a data wrapper undoes its transfer encoding (base64, QP, uuencode).
  if (g_mime_data_wrapper_write_to_stream(content, out.get()) < 0) return {};
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  return QByteArray(reinterpret_cast<const char*>(array->data), static_cast<qsizetype>(array->len));
}

MailPart LeafPart(GMimePart* part) {
  GMimeObject* object = GMIME_OBJECT(part);
  GMimeContentType* type = g_mime_object_get_content_type(object);
  MailPart leaf;
  leaf.contentType = QString::fromUtf8(GCharPtr(g_mime_content_type_get_mime_type(type)).get()).toLower();
  leaf.fileName = FromUtf8(g_mime_part_get_filename(part));
  leaf.isAttachment = g_mime_part_is_attachment(part) || !leaf.fileName.isEmpty();
  leaf.isText = g_mime_content_type_is_type(type, "text", "*");
  leaf.bytes = DecodedContent(part);
  if (leaf.isText) leaf.charset = QByteArray(g_mime_object_get_content_type_parameter(object, "charset"));
  return leaf;
}

bool IsPlainText(GMimeObject* object) {
  return g_mime_content_type_is_type(g_mime_object_get_content_type(object), "text", "plain");
}

void CollectParts(GMimeObject* object, int depth, QList<MailPart>& parts) {
  if (!object || depth > kDeepestPart) return;
  if (GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    const int count = g_mime_multipart_get_count(multipart);
    const bool alternative =
        g_mime_content_type_is_type(g_mime_object_get_content_type(object), "multipart", "alternative");
    // In an alternative the plain text is the letter, whatever order the sender chose.
    if (alternative) {
      for (int i = 0; i < count; ++i) {
        GMimeObject* child = g_mime_multipart_get_part(multipart, i);
        if (IsPlainText(child)) CollectParts(child, depth + 1, parts);
      }
    }
    for (int i = 0; i < count; ++i) {
      GMimeObject* child = g_mime_multipart_get_part(multipart, i);
      if (!alternative || !IsPlainText(child)) CollectParts(child, depth + 1, parts);
    }
  } else if (GMIME_IS_MESSAGE_PART(object)) {
    // A forwarded message: its parts are read as this message's own.
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (inner) CollectParts(g_mime_message_get_mime_part(inner), depth + 1, parts);
  } else if (GMIME_IS_PART(object)) {
    parts.append(LeafPart(GMIME_PART(object)));
  }
}

std::optional<MailMessage> ToMailMessage(GMimeMessage* message) {
  if (!message) return std::nullopt;
  GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
  if (!headers || g_mime_header_list_get_count(headers) == 0) return std::nullopt;
  MailMessage mail;
  mail.subject = FromUtf8(g_mime_message_get_subject(message));
  if (InternetAddressList* from = g_mime_message_get_from(message)) {
    mail.from = FromUtf8(GCharPtr(internet_address_list_to_string(from, nullptr, FALSE)).get());
  }
  mail.messageId = FromUtf8(g_mime_message_get_message_id(message));
  CollectParts(g_mime_message_get_mime_part(message), 0, mail.parts);
  return mail;
}

void ParseMail(const QByteArray& bytes, bool mbox, QList<MailMessage>& out) {
  UseGMime();
  OptionsPtr options = NewOptions();
  GObjectPtr<GMimeParser> parser = NewParser(bytes, mbox ? GMIME_FORMAT_MBOX : GMIME_FORMAT_MESSAGE);
  if (!mbox) {
    GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
    if (std::optional<MailMessage> mail = ToMailMessage(message.get())) out.append(*std::move(mail));
    return;
  }
  while (!g_mime_parser_eos(parser.get())) {
    GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
    if (!message) break;
    if (std::optional<MailMessage> mail = ToMailMessage(message.get())) out.append(*std::move(mail));
  }
}

}  // namespace
}  // namespace zunt

extern "C" Q_DECL_EXPORT void zunt_parse_mail(const QByteArray& bytes, bool mbox, QList<zunt::MailMessage>& out) {
  zunt::ParseMail(bytes, mbox, out);
}
