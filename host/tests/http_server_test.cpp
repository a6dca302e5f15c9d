#include <gtest/gtest.h>

#include "../web/http_server.hpp"

using brinel::web::respond;

TEST(HttpServer, AnswersGetAndHeadOnly) {
    bool keep = false;
    const std::string get = respond("GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n", &keep);
    EXPECT_EQ(get.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(get.find("Content-Security-Policy: default-src 'self';"), std::string::npos);
    EXPECT_TRUE(keep);
    const std::string head = respond("HEAD /index.html HTTP/1.1\r\n\r\n", &keep);
    EXPECT_EQ(head.substr(0, head.find("\r\n\r\n")), get.substr(0, get.find("\r\n\r\n")));
    EXPECT_EQ(head.size(), head.find("\r\n\r\n") + 4);  // no body

    for (const char* req : {"POST / HTTP/1.1\r\n\r\n", "PUT / HTTP/1.1\r\n\r\n", "DELETE / HTTP/1.1\r\n\r\n"})
        EXPECT_EQ(respond(req, &keep).rfind("HTTP/1.1 405", 0), 0u) << req;
    for (const char* req : {"garbage\r\n\r\n", "GET index.html HTTP/1.1\r\n\r\n", "GET / SPDY/3\r\n\r\n",
                            "GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\n"})
        EXPECT_EQ(respond(req, &keep).rfind("HTTP/1.1 400", 0), 0u) << req;
    EXPECT_EQ(respond("GET /../etc/passwd HTTP/1.1\r\n\r\n", &keep).rfind("HTTP/1.1 404", 0), 0u);
    respond("GET / HTTP/1.1\r\nConnection: close\r\n\r\n", &keep);
    EXPECT_FALSE(keep);
}
